#include "ink.h"
#include "test_main.h"
#include "window_shapes.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtTest>

class TestWindowShapes : public QObject
{
    Q_OBJECT
private slots:
    void roundOutlineRunsAlongTheRoundShape()
    {
        QCOMPARE(Framework::roundCornerInsets(8, 8), (QList<int>{2, 1}));
        const QRect box(0, 0, 30, 20);
        const QRegion shape = Framework::roundRectRegion(box, 8, 8);
        QImage image = paper(32, 22);
        {
            QPainter painter(&image);
            Framework::drawRoundRectOutline(painter, box, 8, 8, kInk);
        }
        const QList<QPoint> outline = inked(image);
        for (const QPoint& point : outline) {
            QVERIFY(shape.contains(point));
            // On the edge: some 4-neighbour lies outside the shape.
            bool edge = false;
            for (const QPoint& step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                edge = edge || !shape.contains(point + step);
            QVERIFY2(edge, qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        }
        // Every edge pixel of the shape is on the outline: no gaps at the corners.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) {
                const QPoint p(x, y);
                if (!shape.contains(p))
                    continue;
                const bool edge = !shape.contains(p + QPoint(1, 0)) || !shape.contains(p - QPoint(1, 0)) ||
                                  !shape.contains(p + QPoint(0, 1)) || !shape.contains(p - QPoint(0, 1));
                if (edge)
                    QVERIFY2(outline.contains(p), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
    }

    void polygonShapesUseTheWindingRule()
    {
        // A star drawn in one stroke: its middle is crossed twice and stays inside by winding.
        const QRegion star = Framework::polygonRegion({{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}});
        QVERIFY(star.contains(QPoint(10, 11)));
        QVERIFY(!star.contains(QPoint(1, 1)));
        QImage image = paper(6, 6);
        {
            QPainter painter(&image);
            Framework::drawPolygonOutline(painter, {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, kInk);
        }
        QCOMPARE(inked(image).size(), 12); // the closed square, each corner once
    }
};

KAVETTA_TEST_MAIN(TestWindowShapes)
#include "test_window_shapes.moc"
