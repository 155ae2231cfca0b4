#include "colors.h"
#include "drawing.h"
#include "fonts.h"
#include "test_main.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

const QColor kPaper(10, 20, 30);
const QColor kInk(200, 100, 50);

QImage paper(int width = 12, int height = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

// The points drawn in anything but the paper colour.
QList<QPoint> inked(const QImage& image)
{
    QList<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kPaper)
                points.append({x, y});
    return points;
}

// The smallest rectangle around every inked pixel.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (const QPoint& point : inked(image))
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}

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

class TestDrawing : public QObject
{
    Q_OBJECT
private slots:
    void linesLeaveOutTheirLastPoint_data()
    {
        QTest::addColumn<Points>("through");
        QTest::addColumn<Points>("expected");
        QTest::newRow("rightwards") << Points{{2, 3}, {5, 3}} << Points{{2, 3}, {3, 3}, {4, 3}};
        QTest::newRow("leftwards") << Points{{5, 3}, {2, 3}} << Points{{3, 3}, {4, 3}, {5, 3}};
        QTest::newRow("downwards") << Points{{4, 1}, {4, 4}} << Points{{4, 1}, {4, 2}, {4, 3}};
        QTest::newRow("upwards") << Points{{4, 4}, {4, 1}} << Points{{4, 2}, {4, 3}, {4, 4}};
        QTest::newRow("slanted") << Points{{1, 1}, {4, 4}} << Points{{1, 1}, {2, 2}, {3, 3}};
        QTest::newRow("single point") << Points{{3, 3}, {3, 3}} << Points{};
        // A corner: each leg draws its start, only the very last point is left out.
        QTest::newRow("polyline corner") << Points{{1, 3}, {1, 1}, {3, 1}} << Points{{1, 1}, {2, 1}, {1, 2}, {1, 3}};
    }
    void linesLeaveOutTheirLastPoint()
    {
        QFETCH(Points, through);
        QFETCH(Points, expected);
        QImage image = paper();
        {
            QPainter painter(&image);
            for (int i = 1; i < through.size(); ++i)
                Framework::drawLineTo(painter, through[i - 1], through[i], kInk);
        }
        auto sorted = [](Points points) {
            std::sort(points.begin(), points.end(),
                      [](QPoint a, QPoint b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
            return points;
        };
        QCOMPARE(sorted(inked(image)), sorted(expected));
        for (const QPoint& point : expected)
            QCOMPARE(image.pixelColor(point), kInk);
    }

    void polylineMatchesItsLegs()
    {
        QImage byLegs = paper();
        QImage byPolyline = paper();
        {
            QPainter painter(&byLegs);
            Framework::drawLineTo(painter, {1, 8}, {1, 1}, kInk);
            Framework::drawLineTo(painter, {1, 1}, {8, 1}, kInk);
            Framework::drawLineTo(painter, {8, 1}, {8, 8}, kInk);
        }
        {
            QPainter painter(&byPolyline);
            Framework::drawPolyline(painter, {{1, 8}, {1, 1}, {8, 1}, {8, 8}}, kInk);
        }
        QCOMPARE(byPolyline, byLegs);
        QCOMPARE(byPolyline.pixelColor(8, 8), kPaper);
        QCOMPARE(byPolyline.pixelColor(8, 7), kInk);
    }

    void edgesLieOnTheOutermostPixels_data()
    {
        QTest::addColumn<int>("bevel");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");
        const QColor shadow = Framework::ColorToRGB(clBtnShadow);
        const QColor highlight = Framework::ColorToRGB(clBtnHighlight);
        QTest::newRow("lowered") << int(bvLowered) << shadow << highlight;
        QTest::newRow("raised") << int(bvRaised) << highlight << shadow;
    }
    void edgesLieOnTheOutermostPixels()
    {
        QFETCH(int, bevel);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        QImage image = paper();
        {
            QPainter painter(&image);
            Framework::drawEdge(painter, QRect(2, 3, 6, 5), TBevelCut(bevel));
        }
        // Rectangle columns 2..7, rows 3..7.
        QCOMPARE(image.pixelColor(2, 3), topLeft);
        QCOMPARE(image.pixelColor(6, 3), topLeft);
        QCOMPARE(image.pixelColor(2, 6), topLeft);
        QCOMPARE(image.pixelColor(7, 3), bottomRight); // the corners shared with the far lines
        QCOMPARE(image.pixelColor(2, 7), bottomRight);
        QCOMPARE(image.pixelColor(7, 7), bottomRight);
        QCOMPARE(image.pixelColor(3, 4), kPaper);
        QCOMPARE(image.pixelColor(6, 6), kPaper);
        QCOMPARE(inkBounds(image), QRect(2, 3, 6, 5));
    }

    void noEdgeDrawsNothing()
    {
        QImage image = paper();
        {
            QPainter painter(&image);
            Framework::drawEdge(painter, QRect(2, 2, 6, 6), bvNone);
            Framework::drawEdge(painter, QRect(2, 2, 0, 0), bvLowered);
        }
        QVERIFY(inked(image).isEmpty());
    }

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

    void rotatedTextRunsDownwardsLeftOfItsOrigin()
    {
        const QFont font = Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11);
        const QString text = QStringLiteral("100 %");
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        QImage across = paper(80, 80);
        QImage down = paper(80, 80);
        for (auto [image, escapement] : {std::pair{&across, 0}, std::pair{&down, 2700}}) {
            QPainter painter(image);
            Framework::usePixelExactDrawing(painter);
            painter.setFont(font);
            painter.setPen(kInk);
            Framework::drawRotatedText(painter, {40, 10}, escapement, text);
        }
        const QRect acrossInk = inkBounds(across);
        const QRect downInk = inkBounds(down);
        QVERIFY(!acrossInk.isEmpty());
        QVERIFY2(QRect(40, 10, w, h).contains(acrossInk), "text cell to the right and below the origin");
        QVERIFY2(QRect(40 - h, 10, h, w).contains(downInk), "cell to the left, running down");
        // The same glyphs turned: the ink's extents swap (give or take the rasteriser's pixel).
        QVERIFY(qAbs(downInk.width() - acrossInk.height()) <= 1);
        QVERIFY(qAbs(downInk.height() - acrossInk.width()) <= 1);
        // Nothing antialiased: only paper and ink.
        for (const QPoint& point : inked(down))
            QCOMPARE(down.pixelColor(point), kInk);
    }
};

KAVETTA_TEST_MAIN(TestDrawing)
#include "test_drawing.moc"
