#include "hint_shapes.h"

#include "window_shapes.h"

namespace HintShapes {

QRect adjustedRect(THintStyle style, const QRect& rect)
{
    switch (style) {
    case hsFukidashi:
        return rect.adjusted(0, 0, 0, 9);
    case hsLineString:
        return rect.adjusted(0, 0, 21, 12);
    default:
        return rect;
    }
}

QRegion windowShape(THintStyle style, int w, int h)
{
    switch (style) {
    case hsFukidashi:
        // A box from y 9 down with a pointed tab at the top left.
        return Framework::polygonRegion({{14, 0}, {8, 9}, {0, 9}, {0, h}, {w, h}, {w, 9}, {14, 9}});
    case hsRoundRect:
        // Spans (0, 0)-(w + 1, h + 1) less its last column and row, as a round window region does.
        return Framework::roundRectRegion(QRect(0, 0, w, h), 8, 8);
    case hsLineString:
        return QRegion(QRect(QPoint(1, 1), QPoint(w - 2, h - 2)));
    default:
        return {};
    }
}

QList<QPoint> balloonOutline(int w, int h)
{
    return {{14, 0}, {9, 9}, {0, 9}, {0, h - 1}, {w - 1, h - 1}, {w - 1, 9}, {13, 9}, {13, 0}};
}

QList<QPoint> shadowOffsets(THintStyle style)
{
    switch (style) {
    case hsFukidashi:
        return {{4, 10}};
    case hsRoundRect:
        return {{2, 2}};
    case hsLineString:
        // Four copies around the text outline it.
        return {{19, 10}, {19, 12}, {18, 11}, {20, 11}};
    default:
        return {};
    }
}

QPoint textOffset(THintStyle style)
{
    switch (style) {
    case hsFukidashi:
        return {3, 9};
    case hsRoundRect:
        return {1, 1};
    case hsLineString:
        return {19, 11};
    default:
        return {};
    }
}

} // namespace HintShapes
