#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <initializer_list>

class QBrush;
class QFont;
class QImage;
class QPainter;
class QPen;
class QRegion;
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

// A rectangle as the windows draw it: `rect` spans the pixels left..right-1 and top..bottom-1;
// the brush fills them less the last column and row, then the pen is centred on the outline
// through the outermost pixels, so a pen of width w reaches w div 2 pixels outside. A pen of Qt::NoPen style
// draws no outline (leaving the last column and row unfilled); Qt::NoBrush fills nothing.
void drawRectangle(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& brush);

// Text drawn from its cell's top-left corner; with a background colour the cell (the advance
// width by the font height) is filled first.
void textOut(QPainter& painter, QPoint topLeft, const QString& text, const QColor* background = nullptr);

// The layout flags of the windows' text drawing, with their values.
enum TextFormat : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_EXPANDTABS = 0x40,
    DT_CALCRECT = 0x400,
    DT_NOPREFIX = 0x800,
    DT_PATH_ELLIPSIS = 0x4000,
    DT_END_ELLIPSIS = 0x8000,
};

// One laid-out line of formatted text: what is shown, where its cell starts, and which
// character (if any) carries the access-key underline.
struct TextLine
{
    QString text;
    QPoint topLeft;
    int width = 0;
    int underlined = -1;
};

// Lays text out in rect with the given flags and font: lines end at line
// breaks and, with DT_WORDBREAK, before the word that would cross the right edge; tabs expand
// to every eighth average character width with DT_EXPANDTABS; "&" marks the next character
// as the access key and "&&" shows one "&" unless DT_NOPREFIX; an end or path ellipsis
// shortens a line that does not fit. Returns the lines and sets `bounds` to the space they take.
QList<TextLine> layoutText(const QFont& font, const QString& text, const QRect& rect, unsigned flags, QRect* bounds);

// The size text takes when laid out by layoutText: its widest line by the height of all its
// lines. Only the font is needed, so measuring needs no painter.
QSize textSize(const QFont& font, const QString& text, const QRect& rect, unsigned flags);

// Draws text as layoutText places it, in the pen colour, over a filled background when
// `background` is given. With DT_CALCRECT nothing is drawn and rect takes the textSize.
// Returns the height of the text.
int drawText(QPainter& painter, const QString& text, QRect& rect, unsigned flags, const QColor* background = nullptr);

// One colour channel mixed from `from` towards `to` by step / steps: from + (to - from) * step /
// steps, cut towards zero. Not held to 0..255, so a step beyond 0..steps goes past the ends.
int mixChannel(int from, int to, int step, int steps);

// The colours mixed channel by channel as mixChannel does; step must lie in 0..steps.
QColor mixColor(const QColor& from, const QColor& to, int step, int steps);

// The colours of a gradient of `count` lines from first to last: line i is the mixColor of
// step i of count - 1. A single line has the first colour.
QList<QColor> gradientLines(const QColor& first, const QColor& last, int count);

// A picture of `size` filled with that gradient, from top to bottom (vertical) or left to right.
// Empty when either side is below 1.
QImage gradientImage(QSize size, const QColor& first, const QColor& last, bool vertical);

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
