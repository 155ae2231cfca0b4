#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QColor;
class QFont;
class QPainter;

// Text placed as the windows place it: from its cell's top-left corner, and laid out by the
// windows' text-drawing flags; glyphs are drawn without antialiasing.
namespace Framework {

// Text whose cell (the advance width by the font height) starts at topLeft and runs at the
// given angle in tenths of a degree counter-clockwise: 0 runs to the right, 2700 downwards
// with the cell lying to the left of topLeft. No background is drawn.
void drawRotatedText(QPainter& painter, QPoint topLeft, int escapement, const QString& text);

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

} // namespace Framework
