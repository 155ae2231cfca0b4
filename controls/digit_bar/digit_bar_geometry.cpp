/*
 * Places the digit bar's buttons, track and value box and converts between track heights and
 * values, all from plain numbers, so the drawn box and the clicked value agree. positionToClick
 * turns Position into the box's offset above the track bottom, and valueBox turns that offset into
 * a rectangle. clickLimits and clickToPosition map a pointer height back to a value, and stepUp
 * and stepDown move by the increment. Sums that could pass the int range are done in qint64 and
 * saturated back by toInt.
 */
#include "digit_bar_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DigitBarGeometry {

namespace {

// Saturates rather than wraps: any 64-bit value beyond int's range becomes int's minimum or
// maximum.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

Layout layout(QSize client, int btnHeight)
{
    const int w = client.width();
    const int h = client.height();
    return {QRect(0, 0, w, btnHeight), QRect(0, h - btnHeight, w, btnHeight),
            QRect(0, btnHeight, w, h - 2 * btnHeight)};
}

int boxHeight(int textHeight, int bevelWidth, int spacing)
{
    return textHeight + 2 * (bevelWidth + spacing);
}

int positionToClick(int min, int max, int position, int free)
{
    // The -1 reaches valueBox as a negative offset, which centres the box.
    if (min >= max)
        return -1;
    // Position 25 in 0..100 with 80 free pixels: share 0.25, so 20 + 0.5 truncates to 20.
    const double share = (double(position) - min) / (double(max) - min);
    return int(std::trunc(share * free + 0.5));
}

QRect valueBox(const QRect& track, int boxHeight, int offset)
{
    const int free = track.height() - boxHeight;
    if (offset < 0)
        offset = std::max(free / 2, 0);
    // The rectangle's height is 2 * half, so an odd box height loses a pixel. Track top 10, height
    // 100, box 20, offset 20: centre 80, box from 70 to 90.
    const int half = boxHeight / 2;
    const int centre = track.y() + track.height() - half - offset;
    return QRect(track.x(), centre - half, track.width(), 2 * half);
}

ClickLimits clickLimits(const QRect& track, int digitHeight, int bevelWidth, int spacing)
{
    const int margin = digitHeight / 2 + bevelWidth + spacing;
    return {track.y() + margin, track.y() + track.height() - margin};
}

int clickToPosition(int y, const ClickLimits& limits, int min, int max)
{
    if (y >= limits.lower)
        return min;
    if (y <= limits.upper)
        return max;
    // Upper 20, lower 120, range 0..100, y 70: 100 * 50 / 100 gives 50.
    const double value = min + (double(max) - min) * double(limits.lower - y) / double(limits.lower - limits.upper);
    return toInt(qint64(value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5)));
}

bool inTrack(const QRect& track, int x, int y)
{
    // The far edges are track.x() + width and track.y() + height, one pixel past QRect's own right
    // and bottom.
    return x >= track.x() && x <= track.x() + track.width() && y >= track.y() && y <= track.y() + track.height();
}

int stepUp(int min, int max, int position, int increment, bool wrap)
{
    if (wrap && position == max)
        return min;
    // Done in qint64 so max - increment cannot overflow. Max 100, increment 5, position 97: 95 <
    // 97, so the step stops at max.
    if (qint64(max) - increment >= position)
        return toInt(qint64(position) + increment);
    return max;
}

int stepDown(int min, int max, int position, int increment, bool wrap)
{
    if (wrap && position == min)
        return max;
    if (qint64(min) + increment <= position)
        return toInt(qint64(position) - increment);
    return min;
}

QColor darker(const QColor& color)
{
    return QColor(std::max(color.red() - 128, 0), std::max(color.green() - 128, 0), std::max(color.blue() - 128, 0));
}

BodyColours bodyColours(TColor barColor)
{
    if (barColor == clBtnFace)
        return {Framework::ColorToRGB(clBtnHighlight), Framework::ColorToRGB(clBtnShadow)};
    const QColor body = Framework::ColorToRGB(barColor);
    const QColor light(std::min(body.red() + 128, 255), std::min(body.green() + 128, 255),
                       std::min(body.blue() + 128, 255));
    return {light, darker(body)};
}

} // namespace DigitBarGeometry
