/*
 * Turns off the painter's antialiasing and smoothing hints, and gives a copy of a font set to
 * NoAntialias, leaving the caller's font unchanged.
 */
#include "pixel_exact.h"

#include <QFont>
#include <QPainter>

namespace Framework {

void usePixelExactDrawing(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont pixelExactFont(const QFont& font)
{
    QFont exact = font;
    exact.setStyleStrategy(QFont::NoAntialias);
    return exact;
}

} // namespace Framework
