#pragma once

#include <QPoint>

class QImage;
class QPainter;
class QString;

// Pictures put on the surface as the windows' raster operations and transparent bitmaps do.
namespace Framework {

// The picture in the file, read as the given format ("PNG", "XPM") by Qt's own reader; a null
// image when it is not one. Reading never guesses the format, which would load every image
// plugin Qt has.
QImage readPicture(const QString& fileName, const char* format);

// Combines a black-and-white picture with what is beneath: AND (white keeps the background,
// black draws black) for an enabled look, OR with the inverted picture (black becomes white,
// white keeps the background) for a disabled one.
void drawBitmapAnd(QPainter& painter, QPoint topLeft, const QImage& picture);
void drawBitmapInvertedOr(QPainter& painter, QPoint topLeft, const QImage& picture);

// Draws picture with its top-left corner at topLeft; when transparent, the pixels of the
// picture's bottom-left colour are left out.
void drawPicture(QPainter& painter, QPoint topLeft, const QImage& picture, bool transparent);

} // namespace Framework
