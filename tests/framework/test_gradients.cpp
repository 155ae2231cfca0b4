/*
 * Checks that gradientLines spreads a count of colours evenly from the first colour to the second,
 * ending exactly on it, and that a gradient image of zero height comes out null.
 */
#include "gradients.h"
#include "test_main.h"

#include <QImage>
#include <QtTest>

class TestGradients : public QObject
{
    Q_OBJECT
private slots:
    void gradientLinesEndExactly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("blues");
        // Each step is 255 times its index over 8, rounded down (31.875 gives 31), yet the last
        // line is exactly 255.
        QTest::newRow("nine") << 9 << QList<int>{0, 31, 63, 95, 127, 159, 191, 223, 255};
        QTest::newRow("two") << 2 << QList<int>{0, 255};
        QTest::newRow("one line has the first colour") << 1 << QList<int>{0};
        QTest::newRow("none") << 0 << QList<int>{};
    }
    void gradientLinesEndExactly()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, blues);
        const QList<QColor> lines = Framework::gradientLines(Qt::black, QColor(0, 0, 255), count);
        QList<int> got;
        for (const QColor& c : lines)
            got << c.blue();
        QCOMPARE(got, blues);
        // Zero height gives a null image for every count, zero included.
        QVERIFY(Framework::gradientImage(QSize(count, 0), Qt::black, Qt::blue, true).isNull());
    }
};

KAVETTA_TEST_MAIN(TestGradients)
#include "test_gradients.moc"
