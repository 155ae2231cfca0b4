#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace Framework {

// The face name the window descriptions give their Japanese text: "ＭＳ Ｐゴシック".
QString gothicFace();

// The Windows faces the windows ask for are not on a Linux desktop: "ＭＳ Ｐゴシック" is drawn
// with IPAPGothic and "Tahoma" with Wine's Tahoma-metric font, both falling back to DejaVu Sans.
void installFontSubstitutes();

// IPAPGothic's half-width letters and digits are wider than those of the face the windows were
// laid out for, so its text ran into its neighbours; the face is drawn narrower by this stretch
// (in percent) everywhere it stands in for "ＭＳ Ｐゴシック".
constexpr int kGothicStretch = 85;

// The font with the program's stretch for its family: narrowed for "ＭＳ Ｐゴシック", unstretched
// for any other family (so a child with a face of its own does not inherit the narrowing).
QFont fittedFont(const QFont& font);

QFont pixelFont(const QString& family, int pixelSize, bool bold = false);

// Window descriptions give font sizes in pixels (the windows are laid out in pixels); Designer stores
// them as points, so after a form is built every explicitly set size is taken as pixels.
void usePixelSizes(QWidget* root);

} // namespace Framework
