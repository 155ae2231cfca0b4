/*
 * Steps a packed TColor (red in bits 0–7, green in 8–15, blue in 16–23) by one signed amount per
 * channel for the fade button. stepColor splits the colour, adds delta to each channel and hands
 * the result to ERGB. ERGB bounds each channel, repacks the colour and reports whether the fade
 * has reached an end.
 */
#include "fade_steps.h"

#include <algorithm>

namespace FadeSteps {

namespace {

int channel(TColor color, int shift)
{
    return int((color >> shift) & 0xff);
}

int limitChannel(int value, int low, int high)
{
    if (value < low)
        value = low;
    if (value > high)
        value = high;
    return value;
}

} // namespace

ChannelStep ERGB(int red, int green, int blue, bool limit, bool noStop, TColor low, TColor high)
{
    if (limit) {
        // limitChannel tests low first and high last, so when low's channel exceeds high's, the
        // result is high's channel.
        red = limitChannel(red, channel(low, 0), channel(high, 0));
        green = limitChannel(green, channel(low, 8), channel(high, 8));
        blue = limitChannel(blue, channel(low, 16), channel(high, 16));
    } else {
        red = std::clamp(red, 0, 255);
        green = std::clamp(green, 0, 255);
        blue = std::clamp(blue, 0, 255);
    }
    ChannelStep step;
    step.color = TColor(red) + TColor(green) * 256 + TColor(blue) * 65536;
    const auto value = std::int32_t(step.color);
    // Compares whole packed values, in which blue weighs most, so the fade stops once the colour
    // is at or past either end colour as a number; noStop turns this off.
    step.stop = !noStop && (value <= std::int32_t(low) || value >= std::int32_t(high));
    return step;
}

ChannelStep stepColor(TColor color, int delta, bool noStop, TColor low, TColor high)
{
    return ERGB(channel(color, 0) + delta, channel(color, 8) + delta, channel(color, 16) + delta, true, noStop, low,
                high);
}

QPoint captionOrigin(QSize buttonSize, QSize textSize)
{
    // Each size is halved on its own with integer division, so odd widths and heights round down.
    return {buttonSize.width() / 2 - textSize.width() / 2, buttonSize.height() / 2 - textSize.height() / 2};
}

} // namespace FadeSteps
