/*
 * Cuts rounded-corner and polygon window shapes into regions, and draws one-pixel outlines along
 * the same edges. roundCornerInsets gives the cut width of each corner row; roundRectRegion
 * removes those widths from each corner row, and drawRoundRectOutline fills the pixels just inside
 * them, so the outline lies on the region's edge. Polygon shapes are filled by the winding rule
 * and outlined segment by segment with drawLineTo.
 */
#include "window_shapes.h"

#include "lines.h"

#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace Framework {

QList<int> roundCornerInsets(int ellipseWidth, int ellipseHeight)
{
    // Each row of the corner is cut where the quarter ellipse crosses the row's middle.
    const double rx = std::max(0, ellipseWidth) / 2.0;
    const double ry = std::max(0, ellipseHeight) / 2.0;
    QList<int> insets;
    // For an 8 by 8 ellipse (rx = ry = 4) the rows give cuts 2, 1, 0, 0: row 0 has dy = 0.875, dx
    // ≈ 1.94 and cut 4 − 1.94 ≈ 2.
    for (int y = 0; y < int(ry); ++y) {
        const double dy = (ry - (y + 0.5)) / ry;
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        insets << int(std::lround(rx - dx));
    }
    // Trailing zero rows are dropped, so the list's size is the number of rows actually cut, which
    // the outline uses as the corner height.
    while (!insets.isEmpty() && insets.last() == 0)
        insets.removeLast();
    return insets;
}

QRegion roundRectRegion(const QRect& rect, int ellipseWidth, int ellipseHeight)
{
    QRegion region(rect);
    if (rect.isEmpty())
        return region;
    // The ellipse is limited to the rect's size, so corner cuts never reach past the rect.
    const QList<int> insets =
        roundCornerInsets(std::min(ellipseWidth, rect.width()), std::min(ellipseHeight, rect.height()));
    for (int i = 0; i < insets.size(); ++i) {
        const int cut = insets[i];
        // Row i from the top and row i from the bottom get the same cut; in a very low rect they
        // can be the same row, and cutting it twice changes nothing.
        for (int y : {rect.top() + i, rect.bottom() - i}) {
            region -= QRect(rect.left(), y, cut, 1);
            region -= QRect(rect.right() + 1 - cut, y, cut, 1);
        }
    }
    return region;
}

void drawRoundRectOutline(QPainter& painter, const QRect& rect, int ellipseWidth, int ellipseHeight,
                          const QColor& color)
{
    if (rect.isEmpty())
        return;
    const QList<int> insets =
        roundCornerInsets(std::min(ellipseWidth, rect.width()), std::min(ellipseHeight, rect.height()));
    const int rows = int(insets.size());
    // The straight sides between the corners.
    painter.fillRect(
        QRect(rect.left() + (rows ? insets[0] : 0), rect.top(), rect.width() - 2 * (rows ? insets[0] : 0), 1), color);
    painter.fillRect(
        QRect(rect.left() + (rows ? insets[0] : 0), rect.bottom(), rect.width() - 2 * (rows ? insets[0] : 0), 1),
        color);
    // The side lines run only between the cut corner rows, which the loop below draws.
    painter.fillRect(QRect(rect.left(), rect.top() + rows, 1, rect.height() - 2 * rows), color);
    painter.fillRect(QRect(rect.right(), rect.top() + rows, 1, rect.height() - 2 * rows), color);
    // Each corner row joins its cut to the cut of the row before, so the curve has no gaps.
    for (int i = 0; i < rows; ++i) {
        const int from = insets[i];
        // Each row's strip runs from its own cut to one pixel before the row above's cut; with
        // cuts 5, 2, 1, row 1 fills columns 2 to 4 and so meets column 5 of row 0.
        const int to = i == 0 ? insets[0] : insets[i - 1] - 1;
        const int length = std::max(1, to - from + 1);
        for (int y : {rect.top() + i, rect.bottom() - i}) {
            painter.fillRect(QRect(rect.left() + from, y, length, 1), color);
            painter.fillRect(QRect(rect.right() - from - length + 1, y, length, 1), color);
        }
    }
}

QRegion polygonRegion(const QList<QPoint>& points)
{
    // With the winding rule, areas that a self-crossing polygon covers twice stay inside the
    // shape.
    return QRegion(QPolygon(points), Qt::WindingFill);
}

void drawPolygonOutline(QPainter& painter, const QList<QPoint>& points, const QColor& color)
{
    // The index wraps so the last point joins the first; an empty list draws nothing.
    for (int i = 0; i < points.size(); ++i)
        drawLineTo(painter, points[i], points[(i + 1) % points.size()], color);
}

} // namespace Framework
