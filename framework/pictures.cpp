/*
 * Reads images and draws them with raster-operation compositing or with one colour made
 * transparent. Each drawing function takes the painter as it is and leaves its state as it was,
 * and drawPicture returns at once for a null image.
 */
#include "pictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace Framework {

QImage readPicture(const QString& fileName, const char* format)
{
    QFile file(fileName);
    // A file that cannot be opened gives the same null image as one that is not of the format.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&file, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

static void drawWithRasterOp(QPainter& painter, QPoint topLeft, const QImage& picture, QPainter::CompositionMode mode)
{
    // save and restore keep the raster composition mode from staying on the caller's painter.
    painter.save();
    painter.setCompositionMode(mode);
    // The raster operations combine the colour bits, so the picture is first made opaque 32-bit
    // RGB and any alpha it had plays no part.
    painter.drawImage(topLeft, picture.convertToFormat(QImage::Format_RGB32));
    painter.restore();
}

void drawBitmapAnd(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_SourceAndDestination);
}

void drawBitmapInvertedOr(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_NotSourceOrDestination);
}

void drawPicture(QPainter& painter, QPoint topLeft, const QImage& picture, bool transparent)
{
    if (picture.isNull())
        return;
    if (!transparent) {
        painter.drawImage(topLeft, picture);
        return;
    }
    // The key colour is the bottom-left pixel; only its red, green and blue count, so a pixel
    // matching in colour but not in alpha is still left out.
    const QRgb key = picture.pixel(0, picture.height() - 1);
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            // A match becomes 0, fully transparent in ARGB32: with a white key, every white pixel
            // anywhere in the picture disappears, not just the corner's area.
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;
        }
    }
    painter.drawImage(topLeft, masked);
}

} // namespace Framework
