#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <initializer_list>

class QBrush;
class QPainter;
class QPen;

// The 3-D look of a one-pixel edge, shared by panels and the controls.
enum TBevelCut { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// Lines, edges and rectangles with the pixel geometry the windows were designed against: lines
// exclude their end point, edges lie on the outermost pixels of their rectangle.
namespace Framework {

// A line from `from` towards `to`, without the point `to` itself.
void drawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color);

// Lines through the points in turn, without the last point.
void drawPolyline(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color);

// A one-pixel edge on the outermost pixels of rect: the top and left lines in topLeft, then the
// bottom and right lines in bottomRight over their shared corners. The four lines are drawn
// whatever the size, so those of a rectangle with no width or height still land beside it.
void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// The colours of a bevel's lines: lowered has its top and left lines in the 3-D shadow colour
// and its bottom and right lines in the 3-D highlight colour, any other cut the reverse.
struct EdgeColors
{
    QColor topLeft;
    QColor bottomRight;
};
EdgeColors edgeColors(TBevelCut bevel);

// The edge of a bevel on the outermost pixels of rect, in its edgeColors; bvNone and an empty
// rect draw nothing.
void drawEdge(QPainter& painter, const QRect& rect, TBevelCut bevel);

// A rectangle as the windows draw it: `rect` spans the pixels left..right-1 and top..bottom-1;
// the brush fills them less the last column and row, then the pen is centred on the outline
// through the outermost pixels, so a pen of width w reaches w div 2 pixels outside. A pen of Qt::NoPen style
// draws no outline (leaving the last column and row unfilled); Qt::NoBrush fills nothing.
void drawRectangle(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& brush);

} // namespace Framework
