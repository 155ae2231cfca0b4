/*
 * Makes paper-coloured images and finds the pixels that differ from the paper colour, row by row,
 * uniting one-pixel rectangles into their bounds.
 */
#include "ink.h"

#include <QSize>

QImage paper(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

QList<QPoint> inked(const QImage& image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kPaper)
                points.append({x, y});
    return points;
}

QRect inkBounds(const QImage& image)
{
    // A default QRect is null, and uniting it with a rectangle gives that rectangle, so an image
    // without ink yields a null rectangle.
    QRect bounds;
    for (const QPoint& point : inked(image))
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}
