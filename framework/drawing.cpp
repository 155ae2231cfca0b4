#include "drawing.h"

#include "colors.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdlib>

namespace Framework {

void usePixelExactDrawing(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont pixelExactFont(const QFont& font)
{
    QFont exact = font;
    exact.setStyleStrategy(QFont::NoAntialias);
    return exact;
}

void drawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color)
{
    if (from == to)
        return;
    if (from.y() == to.y()) {
        const int step = to.x() > from.x() ? 1 : -1;
        const int last = to.x() - step;
        painter.fillRect(QRect(QPoint(std::min(from.x(), last), from.y()), QPoint(std::max(from.x(), last), from.y())),
                         color);
        return;
    }
    if (from.x() == to.x()) {
        const int step = to.y() > from.y() ? 1 : -1;
        const int last = to.y() - step;
        painter.fillRect(QRect(QPoint(from.x(), std::min(from.y(), last)), QPoint(from.x(), std::max(from.y(), last))),
                         color);
        return;
    }
    // Bresenham for the slanted case, stopping one pixel short of the end.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    painter.save();
    painter.setPen(QPen(color, 1));
    while (p != to) {
        painter.drawPoint(p);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    painter.restore();
}

void drawPolyline(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color)
{
    const QPoint* previous = nullptr;
    for (const QPoint& point : points) {
        if (previous)
            drawLineTo(painter, *previous, point, color);
        previous = &point;
    }
}

void drawEdge(QPainter& painter, const QRect& rect, TBevelCut bevel)
{
    if (bevel == bvNone || rect.isEmpty())
        return;
    const QColor shadow = ColorToRGB(clBtnShadow);
    const QColor highlight = ColorToRGB(clBtnHighlight);
    const QColor topLeft = bevel == bvLowered ? shadow : highlight;
    const QColor bottomRight = bevel == bvLowered ? highlight : shadow;
    // Top and left first, then bottom and right over their shared corners.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

static void drawWithRasterOp(QPainter& painter, QPoint topLeft, const QImage& picture, QPainter::CompositionMode mode)
{
    painter.save();
    painter.setCompositionMode(mode);
    painter.drawImage(topLeft, picture.convertToFormat(QImage::Format_RGB32));
    painter.restore();
}

void drawBitmapAnd(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_SourceAndDestination);
}

void drawBitmapInvertedOr(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_NotSourceOrDestination);
}

void drawPicture(QPainter& painter, QPoint topLeft, const QImage& picture, bool transparent)
{
    if (picture.isNull())
        return;
    if (!transparent) {
        painter.drawImage(topLeft, picture);
        return;
    }
    const QRgb key = picture.pixel(0, picture.height() - 1);
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;
        }
    }
    painter.drawImage(topLeft, masked);
}

void drawRotatedText(QPainter& painter, QPoint topLeft, int escapement, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    painter.save();
    painter.setFont(pixelExactFont(painter.font()));
    painter.translate(topLeft);
    // The escapement turns counter-clockwise on a screen whose y axis points down.
    painter.rotate(-escapement / 10.0);
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.restore();
}

} // namespace Framework
