#pragma once

#include "colors.h"

#include <QColor>
#include <QRect>
#include <QSize>

// Where the digit bar puts its buttons, track and value box, and how a point in the track maps
// to a value. Painting and the mouse both ask these, so what is drawn is what is clicked.
namespace DigitBarGeometry {

struct Layout
{
    QRect upButton;
    QRect downButton;
    QRect track;
};

// The up button across the top, the down button across the bottom, the track between them.
Layout layout(QSize client, int btnHeight);

// Height of the value box: the text with the frame and the spacing above and below it.
int boxHeight(int textHeight, int bevelWidth, int spacing);

// Distance of the value box from the bottom of the track within `free` pixels, rounded; -1 for
// an empty range.
int positionToClick(int min, int max, int position, int free);

// The value box in the track for a box `offset` pixels above the track's bottom; a negative
// offset (empty range) centres the box.
QRect valueBox(const QRect& track, int boxHeight, int offset);

// The part of the track that maps to values: about half a box in from each end, so the middle
// of the box follows the pointer.
struct ClickLimits
{
    int upper = 0;
    int lower = 0;
};
ClickLimits clickLimits(const QRect& track, int digitHeight, int bevelWidth, int spacing);

// The value at height y: Max at or above `upper`, Min at or below `lower`, linear between them
// with halves rounded away from zero.
int clickToPosition(int y, const ClickLimits& limits, int min, int max);

// Whether a point lies in the track, its far edges included.
bool inTrack(const QRect& track, int x, int y);

// The value after a step up or down by increment, stopping at the ends or wrapping round.
int stepUp(int min, int max, int position, int increment, bool wrap);
int stepDown(int min, int max, int position, int increment, bool wrap);

// The body's light and dark colours: the system's 3-D colours for the button face, else the
// colour brightened and darkened by 128 per channel.
struct BodyColours
{
    QColor light;
    QColor dark;
};
BodyColours bodyColours(TColor barColor);
QColor darker(const QColor& color);

} // namespace DigitBarGeometry
