#pragma once

#include <QColor>

#include <cstdint>

// A colour as the windows describe it: red in bits 0-7, green in 8-15, blue in 16-23. A value
// with the top bit set names a system colour, resolved through one fixed table when drawn so
// the program looks the same on every desktop.
using TColor = std::uint32_t;

constexpr TColor RGB(int red, int green, int blue)
{
    return TColor(red & 0xff) | (TColor(green & 0xff) << 8) | (TColor(blue & 0xff) << 16);
}

constexpr TColor kSystemColorFlag = 0x80000000u;

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clYellow = RGB(255, 255, 0);

constexpr TColor clWindow = kSystemColorFlag | 5;
constexpr TColor clWindowText = kSystemColorFlag | 8;
constexpr TColor clHighlight = kSystemColorFlag | 13;
constexpr TColor clHighlightText = kSystemColorFlag | 14;
constexpr TColor clBtnFace = kSystemColorFlag | 15;
constexpr TColor clBtnShadow = kSystemColorFlag | 16;
constexpr TColor clBtnHighlight = kSystemColorFlag | 20;
constexpr TColor cl3DDkShadow = kSystemColorFlag | 21;
constexpr TColor cl3DLight = kSystemColorFlag | 22;

namespace Framework {

// The colour to draw with; system colours come from the fixed table.
QColor ColorToRGB(TColor color);

TColor ColorFromQColor(const QColor& color);

} // namespace Framework
