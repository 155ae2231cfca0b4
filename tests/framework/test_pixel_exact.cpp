#include "fonts.h"
#include "ink.h"
#include "pixel_exact.h"
#include "test_main.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// How many inked pixels are neither paper nor ink: what smoothing leaves at the edges.
int blended(const QImage& image)
{
    int count = 0;
    for (const QPoint& point : inked(image))
        if (image.pixelColor(point) != kInk)
            ++count;
    return count;
}

void smoothEverything(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace

class TestPixelExact : public QObject
{
    Q_OBJECT
private slots:
    // A painter set up to smooth everything draws slanted lines, curves and a stretched picture
    // with nothing but ink once it is switched; unswitched the same drawing blends. (Text needs
    // the exact font as well: the painter's switch alone leaves glyphs smoothed.)
    void switchedPainterDrawsOnlyInk_data()
    {
        QTest::addColumn<bool>("switched");
        QTest::newRow("switched") << true;
        QTest::newRow("smoothing left on") << false;
    }
    void switchedPainterDrawsOnlyInk()
    {
        QFETCH(bool, switched);
        QImage picture(2, 2, QImage::Format_RGB32);
        picture.fill(kInk);
        picture.setPixelColor(0, 0, kPaper);
        QImage image = paper(80, 60);
        {
            QPainter painter(&image);
            smoothEverything(painter);
            if (switched)
                Framework::usePixelExactDrawing(painter);
            painter.setPen(QPen(kInk, 1));
            painter.drawLine(QPointF(2, 3), QPointF(37, 21));
            painter.drawEllipse(QRectF(40, 2, 30, 20));
            painter.drawImage(QRectF(60, 30, 15, 15), picture);
        }
        QVERIFY(!inked(image).isEmpty());
        if (switched)
            QCOMPARE(blended(image), 0);
        else
            QVERIFY(blended(image) > 0);
    }

    // The exact font keeps text unsmoothed even on a painter that smooths text, and is otherwise
    // the font it was made from (the gothic face keeps its narrowing).
    void exactFontDrawsOnlyInk()
    {
        const QFont font = Framework::pixelFont(QStringLiteral("DejaVu Sans"), 14, true);
        const QFont exact = Framework::pixelExactFont(font);
        QCOMPARE(exact.family(), font.family());
        QCOMPARE(exact.pixelSize(), 14);
        QVERIFY(exact.bold());
        const QFont gothic = Framework::pixelFont(Framework::gothicFace(), 11);
        QCOMPARE(Framework::pixelExactFont(gothic).stretch(), Framework::kGothicStretch);

        QImage smooth = paper(100, 30);
        QImage sharp = paper(100, 30);
        for (auto [image, face] : {std::pair{&smooth, font}, std::pair{&sharp, exact}}) {
            QPainter painter(image);
            smoothEverything(painter);
            painter.setPen(kInk);
            painter.setFont(face);
            painter.drawText(QPoint(2, 20), QStringLiteral("Kavetta"));
        }
        QVERIFY(blended(smooth) > 0);
        QVERIFY(!inked(sharp).isEmpty());
        QCOMPARE(blended(sharp), 0);
    }
};

KAVETTA_TEST_MAIN(TestPixelExact)
#include "test_pixel_exact.moc"
