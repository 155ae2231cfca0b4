#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <initializer_list>

class QFont;
class QImage;
class QPainter;
class QString;

// The 3-D look of a one-pixel edge, shared by panels and the controls.
enum TBevelCut { bvNone = 0, bvLowered = 1, bvRaised = 2 };

// Drawing with the pixel geometry the windows were designed against: lines exclude their end
// point, edges lie on the outermost pixels of their rectangle, nothing is antialiased.
namespace Framework {

// Switches off antialiasing of shapes and text, so every pixel is either drawn or not.
void usePixelExactDrawing(QPainter& painter);

// The font drawn without antialiasing, as its glyphs were designed on the pixel grid.
QFont pixelExactFont(const QFont& font);

// A line from `from` towards `to`, without the point `to` itself.
void drawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color);

// Lines through the points in turn, without the last point.
void drawPolyline(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color);

// A one-pixel edge on the outermost pixels of rect: lowered has its top and left lines in the
// 3-D shadow colour and its bottom and right lines in the 3-D highlight colour, raised the
// reverse, bvNone draws nothing.
void drawEdge(QPainter& painter, const QRect& rect, TBevelCut bevel);

// Combines a black-and-white picture with what is beneath: AND (white keeps the background,
// black draws black) for an enabled look, OR with the inverted picture (black becomes white,
// white keeps the background) for a disabled one.
void drawBitmapAnd(QPainter& painter, QPoint topLeft, const QImage& picture);
void drawBitmapInvertedOr(QPainter& painter, QPoint topLeft, const QImage& picture);

// Draws picture with its top-left corner at topLeft; when transparent, the pixels of the
// picture's bottom-left colour are left out.
void drawPicture(QPainter& painter, QPoint topLeft, const QImage& picture, bool transparent);

// Text whose cell (the advance width by the font height) starts at topLeft and runs at the
// given angle in tenths of a degree counter-clockwise: 0 runs to the right, 2700 downwards
// with the cell lying to the left of topLeft. No background is drawn.
void drawRotatedText(QPainter& painter, QPoint topLeft, int escapement, const QString& text);

} // namespace Framework
