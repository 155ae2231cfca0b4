#pragma once

#include <QColor>
#include <QList>
#include <QSize>

class QImage;

// Colour runs from one colour to another, mixed in whole steps as the windows' gradients are.
namespace Framework {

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

} // namespace Framework
