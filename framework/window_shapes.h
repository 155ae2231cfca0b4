#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QColor;
class QPainter;
class QRegion;

// The shapes of windows that are not rectangles (round rectangles and polygons), and outlines
// that run along their edges.
namespace Framework {

// How far each of the top rows of a rounded corner is cut in, for corner ellipses of the given
// width and height; the rows below are not cut. Shared by the rounded region and its outline
// so the outline runs along the region's edge.
QList<int> roundCornerInsets(int ellipseWidth, int ellipseHeight);

// The window shape of a rounded rectangle spanning the pixels of rect.
QRegion roundRectRegion(const QRect& rect, int ellipseWidth, int ellipseHeight);

// The outline of a rounded rectangle spanning the pixels of rect, in the pen colour.
void drawRoundRectOutline(QPainter& painter, const QRect& rect, int ellipseWidth, int ellipseHeight,
                          const QColor& color);

// The window shape of a polygon filled by the winding rule.
QRegion polygonRegion(const QList<QPoint>& points);

// A closed polygon outline through the points in turn and back to the first.
void drawPolygonOutline(QPainter& painter, const QList<QPoint>& points, const QColor& color);

} // namespace Framework
