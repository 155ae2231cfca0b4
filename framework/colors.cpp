#include "colors.h"

namespace Framework {

static QColor systemColor(unsigned index)
{
    switch (index) {
    case 5: // window
        return QColor(255, 255, 255);
    case 8: // window text
        return QColor(0, 0, 0);
    case 13: // highlight
        return QColor(0, 120, 215);
    case 14: // highlight text
        return QColor(255, 255, 255);
    case 15: // button face
        return QColor(240, 240, 240);
    case 16: // button shadow, 3-D shadow
        return QColor(160, 160, 160);
    case 20: // button highlight, 3-D highlight
        return QColor(255, 255, 255);
    case 21: // 3-D dark shadow
        return QColor(105, 105, 105);
    case 22: // 3-D light
        return QColor(227, 227, 227);
    default:
        return QColor(0, 0, 0);
    }
}

QColor ColorToRGB(TColor color)
{
    if (color & kSystemColorFlag)
        return systemColor(color & 0xff);
    return QColor(int(color & 0xff), int((color >> 8) & 0xff), int((color >> 16) & 0xff));
}

TColor ColorFromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

} // namespace Framework
