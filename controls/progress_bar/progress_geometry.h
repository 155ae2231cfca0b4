#pragma once

#include "lines.h"

#include <QColor>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

enum TdxfPBOrientation { orVertical = 0, orHorizontal = 1 };
enum TdxfShowTextStyle { stsPercent = 0, stsPosition = 1 };
enum TdxfPBStyle { sSolid = 0, sRectangles = 1, sExSolid = 2, sExRectangles = 3, sPictures = 4 };

// Where the progress bar puts its fill, blocks, pictures and text, and which strips go stale
// when the position moves. Kept apart from painting so each placement can be checked alone.
// Rectangles are QRects; "right" and "bottom" in the comments are exclusive edges.
namespace ProgressGeometry {

// Where one range of values is being shown: Min..Max with the current Position.
struct Range
{
    int min = 0;
    int max = 100;
    int position = 0;
};

// The bar area: the client inset by the edge and a ring of background, or the client itself.
QRect innerRect(const QRect& client, TBevelCut bevelOuter);

// The filled part of inner, growing from the left (horizontal) or the bottom (vertical); empty
// when nothing is filled. An empty range shows a full bar above Min and an empty one otherwise;
// a position below Min fills nothing.
QRect fillRect(const QRect& inner, bool horizontal, const Range& range);

// BeginColor mixed towards EndColor by offset / range, each channel cut towards zero. A zero
// range gives the begin colour.
QColor blend(const QColor& begin, const QColor& end, int offset, int range);

// The distance from one block to the next: two thirds of the bar's thickness, plus the gap.
int blockPitch(int thickness);

// One block of the block styles, with the offset along the bar that picks its gradient colour.
struct Block
{
    QRect rect;
    int offset = 0;
    bool operator==(const Block& other) const { return rect == other.rect && offset == other.offset; }
};

// The blocks of the block styles over fill. Each slot of `pitch` pixels holds a block and a
// 2-pixel gap and appears once the fill has passed its end; a full bar (`full`) closes with a
// block over the rest.
QList<Block> blocks(const QRect& fill, bool horizontal, int pitch, bool full);

// The top-left corners of the tiled pictures over fill, one picture per slot; `atMax` adds the
// closing picture.
QList<QPoint> pictureSpots(const QRect& fill, bool horizontal, QSize picture, bool atMax);

// The text: the position in decimal, or the percentage (halves to the even neighbour) with " %".
QString text(TdxfShowTextStyle style, const Range& range);

// The strip of the client that a move of the position from `previous` to range.position makes
// stale, widened by one slot for the block and picture styles. Empty when nothing needs it.
QRect positionStrip(const QRect& client, bool horizontal, TdxfPBStyle style, QSize picture, const Range& range,
                    int previous);

// The box of a text of the given size centred on the control (turned on its side when vertical).
QRect textBox(QSize control, bool horizontal, QSize textSize);

} // namespace ProgressGeometry
