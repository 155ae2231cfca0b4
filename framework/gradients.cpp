/*
 * Mixes colours in whole steps and builds gradient pictures from them: gradientImage asks
 * gradientLines for one colour per line, each a mixColor of three mixChannel values, and spreads
 * that run over the picture's rows or columns.
 */
#include "gradients.h"

#include <QImage>

#include <algorithm>

namespace Framework {

int mixChannel(int from, int to, int step, int steps)
{
    // The product is taken in double and the cast cuts towards zero; e.g. from 0 to 255 at step 1
    // of 2 gives 127.5, so 127.
    return int(from + double(to - from) * step / steps);
}

QColor mixColor(const QColor& from, const QColor& to, int step, int steps)
{
    return QColor(mixChannel(from.red(), to.red(), step, steps), mixChannel(from.green(), to.green(), step, steps),
                  mixChannel(from.blue(), to.blue(), step, steps));
}

QList<QColor> gradientLines(const QColor& first, const QColor& last, int count)
{
    QList<QColor> colors;
    if (count < 1)
        return colors;
    // With one line, count - 1 would be zero steps to divide by, so the first colour is returned
    // as it is.
    if (count == 1)
        return {first};
    for (int i = 0; i < count; ++i)
        colors << mixColor(first, last, i, count - 1);
    return colors;
}

QImage gradientImage(QSize size, const QColor& first, const QColor& last, bool vertical)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    // One line of colours is computed, then stretched across the picture.
    const QList<QColor> colors = gradientLines(first, last, vertical ? size.height() : size.width());
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (vertical) {
            std::fill(line, line + size.width(), colors[y].rgb());
        } else if (y == 0) {
            for (int x = 0; x < size.width(); ++x)
                line[x] = colors[x].rgb();
        } else {
            // In a horizontal gradient every row is the same, so the rows below the first copy its
            // finished pixels.
            std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(0)), size.width(), line);
        }
    }
    return image;
}

} // namespace Framework
