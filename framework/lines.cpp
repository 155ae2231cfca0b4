/*
 * Pixel-exact drawing on a QPainter: lines that exclude their end point, one-pixel bevel edges and
 * pen-outlined rectangles. Horizontal and vertical strokes are filled as integer rectangles, which
 * cover exactly the pixels they list. Only slanted lines plot single points with a one-pixel pen,
 * and the painter's state is saved and restored around that. drawPolyline builds on drawLineTo,
 * and the bevel drawEdge builds on edgeColors and the colour drawEdge.
 */
#include "lines.h"

#include "colors.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>

namespace Framework {

void drawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color)
{
    if (from == to)
        return;
    if (from.y() == to.y()) {
        const int step = to.x() > from.x() ? 1 : -1;
        // The rectangle ends one pixel before `to`, and QRect(QPoint, QPoint) includes both
        // corners. From (2,5) to (6,5) fills x 2..5; from (6,5) to (2,5) fills x 3..6.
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
    // dy is kept negative so that one error term tracks both axes.
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    painter.save();
    painter.setPen(QPen(color, 1));
    // The loop stops as soon as p reaches `to`, before drawing it, so the end point is never set.
    while (p != to) {
        painter.drawPoint(p);
        const int twice = 2 * error;
        // When both tests pass, the step is diagonal.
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
        // The pointer stays valid because the initializer_list lives for the whole call. No
        // points, or one point, draws nothing.
        previous = &point;
    }
}

void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    // Top and left first, then bottom and right over their shared corners.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // These lines go on after the top and left lines, so the bottom-left and top-right corner
    // pixels end in bottomRight.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

EdgeColors edgeColors(TBevelCut bevel)
{
    const QColor shadow = ColorToRGB(clBtnShadow);
    const QColor highlight = ColorToRGB(clBtnHighlight);
    // Lowered: shadow top-left. Raised and any other value: highlight top-left.
    if (bevel == bvLowered)
        return {shadow, highlight};
    return {highlight, shadow};
}

void drawEdge(QPainter& painter, const QRect& rect, TBevelCut bevel)
{
    if (bevel == bvNone || rect.isEmpty())
        return;
    const EdgeColors colors = edgeColors(bevel);
    drawEdge(painter, rect, colors.topLeft, colors.bottomRight);
}

void drawRectangle(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& brush)
{
    // An empty or inverted rectangle draws neither fill nor outline.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (brush.style() != Qt::NoBrush)
        painter.fillRect(QRect(rect.topLeft(), rect.size() - QSize(1, 1)), brush);
    if (pen.style() == Qt::NoPen)
        return;
    // The outline runs through the outermost pixels; a pen of width w covers w pixels across
    // it, starting w div 2 pixels outside.
    const int width = std::max(1, pen.width());
    // Width 3 on a 10x10 rect at (0,0): before is 1, giving left/top -1 and right/bottom 8. The
    // spans are 8+3-(-1) = 12, so the bands cover -1..10, one pixel beyond each side.
    const int before = width / 2;
    const QColor color = pen.color();
    const int left = rect.left() - before;
    const int top = rect.top() - before;
    const int right = rect.right() - before; // first pixel of the right band
    const int bottom = rect.bottom() - before;
    const int spanWidth = right + width - left;
    const int spanHeight = bottom + width - top;
    painter.fillRect(QRect(left, top, spanWidth, width), color);
    painter.fillRect(QRect(left, bottom, spanWidth, width), color);
    painter.fillRect(QRect(left, top, width, spanHeight), color);
    painter.fillRect(QRect(right, top, width, spanHeight), color);
}

} // namespace Framework
