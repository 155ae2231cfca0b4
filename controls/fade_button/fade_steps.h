#pragma once

#include "colors.h"

#include <QRect>
#include <QSize>

// The colour arithmetic of the fade button's fade and where its caption goes, apart from
// painting so each step can be checked alone.
namespace FadeSteps {

struct ChannelStep
{
    TColor color = 0;
    bool stop = false; // the fade has reached an end
};

// One fade step of the three channels. With limit each channel is kept between the same
// channel of low and of high (high wins where low is above it), otherwise within 0..255.
// Unless noStop, the fade stops when the whole colour, as a signed 32-bit value, is at or
// below low or at or above high; blue weighs most in that test, not each channel alone.
ChannelStep ERGB(int red, int green, int blue, bool limit, bool noStop, TColor low, TColor high);

// The colour moved by delta on every channel, as a fade tick does before ERGB.
ChannelStep stepColor(TColor color, int delta, bool noStop, TColor low, TColor high);

// Top-left corner of a caption of textSize centred on a button of buttonSize, halves cut
// towards zero; a caption wider than the button starts left of it.
QPoint captionOrigin(QSize buttonSize, QSize textSize);

} // namespace FadeSteps
