#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace Framework {

// The face name the window descriptions give their Japanese text: "ＭＳ Ｐゴシック".
QString gothicFace();

// Loads the desktop's font configuration (fonts.conf, its conf.d and the font caches) as
// fontconfig's own start does, without also reading every template of the configuration folder
// (fontconfig reads them only to describe them to its tools: a third of its start-up), and adds
// the program's faces to it: Wine's Tahoma, and "ＭＳ Ｐゴシック" as a second name of IPAPGothic,
// so Qt finds that face by the name the windows give instead of sorting every installed face
// as fallbacks for a name it does not know. Call before Qt first needs a font; false (and
// nothing changed) when fontconfig has to complete the configuration at its own start, which
// then happens as before and the faces come in by installFontSubstitutes(). Later calls give
// the first call's answer.
bool loadFontConfiguration();

// The Windows faces the windows ask for are not on a Linux desktop: "ＭＳ Ｐゴシック" is drawn
// with IPAPGothic and "Tahoma" with Wine's Tahoma-metric font, a character Tahoma lacks with
// DejaVu Sans. What loadFontConfiguration() could not arrange, Qt does here by substitutes.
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
