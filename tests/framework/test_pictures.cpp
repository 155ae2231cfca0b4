/*
 * Checks the routines that put small bitmaps onto a painter and read picture files. Each test
 * draws a two-pixel or two-by-two image onto paper and compares single pixels or the bounds of the
 * ink. The read test writes bytes to a temporary file under a chosen name and asks for one named
 * format. It then checks whether an image came back, and it also checks that reading did not map
 * any new image-format plugin into the process.
 */
#include "ink.h"
#include "pictures.h"
#include "test_main.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A two-pixel XPM picture: black, then white.
const QByteArray kXpm = "/* XPM */\n"
                        "static const char* picture[] = {\n"
                        "\"2 1 2 1\",\n"
                        "\"a c #000000\",\n"
                        "\"b c #FFFFFF\",\n"
                        "\"ab\"};\n";

// Encodes the same black-then-white picture as kXpm into PNG bytes in memory, so the read test can
// write it under any file name.
QByteArray pngBytes()
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixelColor(0, 0, Qt::black);
    picture.setPixelColor(1, 0, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Qt's image-format plugins mapped into this process.
int imagePluginsLoaded()
{
    // On a system without this file both the count before and the count after are -1, so the
    // plugin check in the read test then always passes.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // A shared library is usually mapped in several regions, so each path from
        // "/imageformats/" onwards is counted once. Two mappings of one plugin give a count of 1.
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(line.mid(at)))
            plugins.append(line.mid(at));
    }
    return int(plugins.size());
}

// The same pixels as pngBytes, kept as an image for drawing straight onto a painter.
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
            // Row 0 gets the AND drawing and row 1 gets the inverted OR, so the two modes can be
            // checked on the same image without touching each other.
            Framework::drawBitmapAnd(painter, {0, 0}, blackAndWhite());
            Framework::drawBitmapInvertedOr(painter, {0, 1}, blackAndWhite());
        }
        // AND: black draws black, white keeps the background.
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
        QCOMPARE(image.pixelColor(1, 0), kPaper);
        // OR with the inverted picture: black becomes white, white keeps the background.
        QCOMPARE(image.pixelColor(0, 1), QColor(Qt::white));
        QCOMPARE(image.pixelColor(1, 1), kPaper);
        // Column 2 lies past the two-pixel picture, so it shows that the drawing covers no more
        // than the picture's width.
        QCOMPARE(image.pixelColor(2, 0), kPaper);
    }

    void picturesLeaveOutTheirTransparentColour()
    {
        // The bottom-left pixel names the transparent colour.
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(Qt::green);
        // Only (1,0) is red, and the bottom-left pixel (0,1) is green. So with transparency on,
        // the one pixel left is the red one at (1,1)+(1,0) = (2,1).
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
        // With transparency off, all four pixels are drawn, so the ink covers the whole 2x2 block
        // placed at (1,1).
        QCOMPARE(inkBounds(opaque), QRect(1, 1, 2, 2));
        QCOMPARE(opaque.pixelColor(1, 2), QColor(Qt::green));
    }

    // A picture is read as the format it is named with, whatever its file is called; a file
    // that is not that format, or no file, gives nothing.
    void picturesAreReadAsTheirNamedFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<bool>("read");
        QTest::newRow("XPM without a suffix") << "DigitBarUp" << kXpm << QByteArray("XPM") << true;
        QTest::newRow("PNG") << "icon.png" << pngBytes() << QByteArray("PNG") << true;
        QTest::newRow("PNG under another suffix") << "icon.jpg" << pngBytes() << QByteArray("PNG") << true;
        QTest::newRow("PNG named as XPM") << "icon.png" << pngBytes() << QByteArray("XPM") << false;
        QTest::newRow("XPM named as PNG") << "arrow.xpm" << kXpm << QByteArray("PNG") << false;
        // Empty bytes mean no file is written at all, so the path names a file that does not
        // exist.
        QTest::newRow("no file") << "missing.png" << QByteArray() << QByteArray("PNG") << false;
    }

    void picturesAreReadAsTheirNamedFormat()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const QString path = folder.filePath(file);
        if (!bytes.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(bytes), bytes.size());
        }
        // Counted after the file is written and before the read, so that only what readPicture
        // maps is compared.
        const int pluginsBefore = imagePluginsLoaded();

        const QImage picture = Framework::readPicture(path, format.constData());

        QCOMPARE(!picture.isNull(), read);
        if (read) {
            QCOMPARE(picture.size(), QSize(2, 1));
            QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::black));
            QCOMPARE(picture.pixelColor(1, 0), QColor(Qt::white));
        }
        // Nothing is guessed, so no image plugin is loaded to guess with.
        QCOMPARE(imagePluginsLoaded(), pluginsBefore);
    }
};

KAVETTA_TEST_MAIN(TestPictures)
#include "test_pictures.moc"
