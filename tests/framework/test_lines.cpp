/*
 * Tests the framework's pixel drawing helpers on a blank image from paper(), reading the result
 * back with inked() and inkBounds(). drawLineTo and drawPolyline leave out a line's final point,
 * so legs joined end to start draw the shared point once. drawEdge draws a one-pixel bevel in the
 * button shadow and highlight colours. drawRectangle centres its pen on the outline and fills
 * inside it. Each test paints through a QPainter in its own scope, so painting ends before the
 * image is read.
 */
#include "colors.h"
#include "ink.h"
#include "lines.h"
#include "test_main.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using Points = QList<QPoint>;

class TestLines : public QObject
{
    Q_OBJECT
private slots:
    void linesLeaveOutTheirLastPoint_data()
    {
        QTest::addColumn<Points>("through");
        QTest::addColumn<Points>("expected");
        // From (2, 3) to (5, 3) the pixels at x 2, 3 and 4 are inked and 5 is left out.
        QTest::newRow("rightwards") << Points{{2, 3}, {5, 3}} << Points{{2, 3}, {3, 3}, {4, 3}};
        // Drawn the other way, the start is 5, so 5, 4 and 3 are inked and 2 is left out.
        QTest::newRow("leftwards") << Points{{5, 3}, {2, 3}} << Points{{3, 3}, {4, 3}, {5, 3}};
        QTest::newRow("downwards") << Points{{4, 1}, {4, 4}} << Points{{4, 1}, {4, 2}, {4, 3}};
        QTest::newRow("upwards") << Points{{4, 4}, {4, 1}} << Points{{4, 2}, {4, 3}, {4, 4}};
        QTest::newRow("slanted") << Points{{1, 1}, {4, 4}} << Points{{1, 1}, {2, 2}, {3, 3}};
        // A line from a point to itself draws nothing.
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
            // Each leg starts where the one before it ended, as in a polyline.
            for (int i = 1; i < through.size(); ++i)
                Framework::drawLineTo(painter, through[i - 1], through[i], kInk);
        }
        // Both lists are sorted by row, then by column, so the comparison does not depend on the
        // order inked() gives.
        auto sorted = [](Points points) {
            std::sort(points.begin(), points.end(),
                      [](QPoint a, QPoint b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
            return points;
        };
        QCOMPARE(sorted(inked(image)), sorted(expected));
        // Checks the colour of each expected pixel as well as its place.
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
        // The polyline's final point (8, 8) stays paper, while (8, 7), which the last leg drew, is
        // inked.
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
        // The near lines stop one short of the far corners: (6, 3) is the last pixel of the top
        // line and (2, 6) the last of the left line.
        QCOMPARE(image.pixelColor(6, 3), topLeft);
        QCOMPARE(image.pixelColor(2, 6), topLeft);
        QCOMPARE(image.pixelColor(7, 3), bottomRight); // the corners shared with the far lines
        QCOMPARE(image.pixelColor(2, 7), bottomRight);
        QCOMPARE(image.pixelColor(7, 7), bottomRight);
        // Inside stays paper, since the edge is one pixel wide.
        QCOMPARE(image.pixelColor(3, 4), kPaper);
        QCOMPARE(image.pixelColor(6, 6), kPaper);
        // The ink covers exactly the rectangle and nothing outside it.
        QCOMPARE(inkBounds(image), QRect(2, 3, 6, 5));
    }

    void noEdgeDrawsNothing()
    {
        QImage image = paper();
        {
            QPainter painter(&image);
            Framework::drawEdge(painter, QRect(2, 2, 6, 6), bvNone);
            // A rectangle of zero size draws nothing, even with a real bevel.
            Framework::drawEdge(painter, QRect(2, 2, 0, 0), bvLowered);
        }
        QVERIFY(inked(image).isEmpty());
    }

    void rectanglePenIsCentredOnTheEdge_data()
    {
        QTest::addColumn<int>("penWidth");
        QTest::addColumn<bool>("pen");
        QTest::addColumn<bool>("brush");
        QTest::addColumn<QRect>("inkedBounds");
        QTest::addColumn<QRect>("brushed");
        // Rectangle (2, 2)-(8, 8): pixels 2..7 across and down.
        QTest::newRow("1-pixel pen") << 1 << true << true << QRect(2, 2, 6, 6) << QRect(3, 3, 4, 4);
        // A wider pen covers width div 2 pixels outside the outline's pixel: a 2-pixel pen one
        // out at the top and left and none at the bottom and right, a 3-pixel pen one out on all.
        QTest::newRow("2-pixel pen") << 2 << true << true << QRect(1, 1, 7, 7) << QRect(3, 3, 3, 3);
        // The 2-pixel pen covers 1 to 2 and 6 to 7, leaving 3 to 5 for the fill; the 3-pixel pen
        // covers 1 to 3 and 6 to 8, leaving 4 to 5.
        QTest::newRow("3-pixel pen") << 3 << true << true << QRect(1, 1, 8, 8) << QRect(4, 4, 2, 2);
        // Without a pen the brush leaves the last column and row.
        QTest::newRow("null pen") << 1 << false << true << QRect(2, 2, 5, 5) << QRect(2, 2, 5, 5);
        // With no brush, brushed is empty, so every inked pixel must be pen colour.
        QTest::newRow("no brush") << 1 << true << false << QRect(2, 2, 6, 6) << QRect();
    }
    void rectanglePenIsCentredOnTheEdge()
    {
        QFETCH(int, penWidth);
        QFETCH(bool, pen);
        QFETCH(bool, brush);
        QFETCH(QRect, inkedBounds);
        QFETCH(QRect, brushed);
        // A fill unlike the ink, so each inked pixel shows whether the pen or the brush put it
        // there.
        const QColor fill(1, 2, 3);
        QImage image = paper();
        {
            QPainter painter(&image);
            Framework::drawRectangle(painter, QRect(2, 2, 6, 6), pen ? QPen(kInk, penWidth) : QPen(Qt::NoPen),
                                     brush ? QBrush(fill) : QBrush(Qt::NoBrush));
        }
        QCOMPARE(inkBounds(image), inkedBounds);
        for (const QPoint& point : inked(image)) {
            // Inked pixels inside brushed must hold the fill; all others must hold the pen colour.
            const QColor expected = brushed.contains(point) ? fill : kInk;
            QVERIFY2(image.pixelColor(point) == expected,
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        }
    }
};

KAVETTA_TEST_MAIN(TestLines)
#include "test_lines.moc"
