#include "ink.h"
#include "pictures.h"
#include "test_main.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QImage blackAndWhite()
{
    // Left column black, right column white.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::black);
    picture.setPixelColor(1, 0, Qt::white);
    return picture;
}

} // namespace

using Points = QList<QPoint>;

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void bitmapsCombineWithTheBackground()
    {
        QImage image = paper(4, 2);
        {
            QPainter painter(&image);
            Framework::drawBitmapAnd(painter, {0, 0}, blackAndWhite());
            Framework::drawBitmapInvertedOr(painter, {0, 1}, blackAndWhite());
        }
        // AND: black draws black, white keeps the background.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(1, 0), kPaper);
        // OR with the inverted picture: black becomes white, white keeps the background.
        QCOMPARE(image.pixelColor(0, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(1, 1), kPaper);
        QCOMPARE(image.pixelColor(2, 0), kPaper);
    }

    void picturesLeaveOutTheirTransparentColour()
    {
        // The bottom-left pixel names the transparent colour.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::green);
        picture.setPixelColor(1, 0, Qt::red);
        QImage transparent = paper(4, 4);
        QImage opaque = paper(4, 4);
        {
            QPainter painter(&transparent);
            Framework::drawPicture(painter, {1, 1}, picture, true);
        }
        {
            QPainter painter(&opaque);
            Framework::drawPicture(painter, {1, 1}, picture, false);
        }
        QCOMPARE(inked(transparent), Points{QPoint(2, 1)});
        QCOMPARE(transparent.pixelColor(2, 1), QColor(Qt::red));
        QCOMPARE(inkBounds(opaque), QRect(1, 1, 2, 2));
        QCOMPARE(opaque.pixelColor(1, 2), QColor(Qt::green));
    }
};

KAVETTA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
