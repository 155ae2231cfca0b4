#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace Framework {

// The Windows faces the windows ask for are not on a Linux desktop: "ＭＳ Ｐゴシック" is drawn
// with IPAPGothic and "Tahoma" with Wine's Tahoma-metric font, both falling back to DejaVu Sans.
void installFontSubstitutes();

QFont pixelFont(const QString& family, int pixelSize, bool bold = false);

// Window descriptions give font sizes in pixels (as the original windows did); Designer stores
// them as points, so after a form is built every explicitly set size is taken as pixels.
void usePixelSizes(QWidget* root);

} // namespace Framework
