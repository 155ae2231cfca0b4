#pragma once

class QFont;
class QPainter;

// The windows were designed on the pixel grid: every pixel is either drawn or not, nothing is
// antialiased. Every painter and font of the program's drawing goes through these two.
namespace Framework {

// Switches off antialiasing of shapes and text, so every pixel is either drawn or not.
void usePixelExactDrawing(QPainter& painter);

// The font drawn without antialiasing, as its glyphs were designed on the pixel grid.
QFont pixelExactFont(const QFont& font);

} // namespace Framework
