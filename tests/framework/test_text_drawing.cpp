/*
 * Checks the text routines: rotated drawing, splitting text into lines, alignment, tab expansion,
 * measuring, and filling an opaque cell with its access-key underline. Each test builds a pixel
 * font with Framework::pixelFont and takes its QFontMetrics. It derives the expected positions and
 * sizes from those metrics rather than from fixed numbers. layoutText is checked for the lines it
 * returns, and drawText for the pixels it leaves on paper images.
 */
#include "fonts.h"
#include "ink.h"
#include "pixel_exact.h"
#include "test_main.h"
#include "text_drawing.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

class TestTextDrawing : public QObject
{
    Q_OBJECT
private slots:
    void rotatedTextRunsDownwardsLeftOfItsOrigin()
    {
        const QFont font = Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11);
        const QString text = QStringLiteral("100 %");
        const QFontMetrics metrics(font);
        // w and h give the size of the unrotated text cell. The rotated cell is expected to swap
        // them.
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        QImage across = paper(80, 80);
        QImage down = paper(80, 80);
        // Both images get the same text at the same origin (40,10). Only the escapement differs: 0
        // for the run across and 2700 for the run down.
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
        // The downward cell ends at the origin's x and starts at its y. For example, with h = 13
        // and w = 30 it is QRect(27, 10, 13, 30).
        QVERIFY2(QRect(40 - h, 10, h, w).contains(downInk), "cell to the left, running down");
        // The same glyphs turned: the ink's extents swap (give or take the rasteriser's pixel).
        QVERIFY(qAbs(downInk.width() - acrossInk.height()) <= 1);
        QVERIFY(qAbs(downInk.height() - acrossInk.width()) <= 1);
        // Nothing antialiased: only paper and ink.
        for (const QPoint& point : inked(down))
            QCOMPARE(down.pixelColor(point), kInk);
    }

    void textLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // This is the index of the underlined character in the first laid-out line, or -1 when
        // none is underlined. "&Open" gives 0 for the "O".
        QTest::addColumn<int>("underlined"); // in the first line
        using namespace Framework;
        QTest::newRow("access key") << "&Open" << uint(DT_LEFT) << 200 << QStringList{"Open"} << 0;
        // A doubled mark draws one "&" and underlines nothing. A mark with nothing after it is
        // dropped.
        QTest::newRow("doubled mark") << "a&&b" << uint(DT_LEFT) << 200 << QStringList{"a&b"} << -1;
        QTest::newRow("no prefix") << "a&b" << uint(DT_NOPREFIX) << 200 << QStringList{"a&b"} << -1;
        QTest::newRow("lone mark at the end") << "ab&" << uint(DT_LEFT) << 200 << QStringList{"ab"} << -1;
        QTest::newRow("line breaks") << "one\r\ntwo\nthree" << uint(DT_LEFT) << 200
                                     << QStringList{"one", "two", "three"} << -1;
        QTest::newRow("single line keeps one")
            << "one\ntwo" << uint(DT_SINGLELINE) << 200 << QStringList{"one\ntwo"} << -1;
        // A width of 8 is replaced in textLayout by the advance of "aaa b". That fits one word and
        // the space but not two words, so each word gets its own line.
        QTest::newRow("word break") << "aaa bbb ccc" << uint(DT_WORDBREAK) << 8 << QStringList{"aaa", "bbb", "ccc"}
                                    << -1;
        QTest::newRow("wide characters break anywhere")
            << QString::fromUtf8("閉じる閉じる") << uint(DT_WORDBREAK | DT_NOPREFIX) << 1
            << QString::fromUtf8("閉,じ,る,閉,じ,る").split(QLatin1Char(',')) << -1;
        // With a width of 0, nothing of the text fits, and only the ellipsis is left.
        QTest::newRow("end ellipsis") << "abcdefghijklmnop" << uint(DT_END_ELLIPSIS) << 0 << QStringList{"..."} << -1;
        // A width of -1 is replaced by the advance of "/home...clip.avi", which has 16 characters.
        // In the monospaced face, the expected "/hom.../clip.avi" has the same 16 characters and
        // keeps the whole file name.
        QTest::newRow("path ellipsis keeps the name") << "/home/user/videos/long/clip.avi" << uint(DT_PATH_ELLIPSIS)
                                                      << -1 << QStringList{"/hom.../clip.avi"} << -1;
    }
    void textLayout()
    {
        QFETCH(QString, text);
        QFETCH(uint, flags);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QFETCH(int, underlined);
        // A fixed-pitch face keeps the widths predictable.
        QFont font = Framework::pixelFont(QStringLiteral("DejaVu Sans Mono"), 10);
        const QFontMetrics metrics(font);
        if (width == 8)
            width = metrics.horizontalAdvance(QStringLiteral("aaa b"));
        if (width == -1)
            width = metrics.horizontalAdvance(QStringLiteral("/home...clip.avi"));
        QRect bounds;
        const QList<Framework::TextLine> laid =
            Framework::layoutText(font, text, QRect(5, 7, width, 50), flags, &bounds);
        QStringList got;
        for (const Framework::TextLine& line : laid)
            got << line.text;
        QCOMPARE(got, lines);
        QCOMPARE(laid.first().underlined, underlined);
        QCOMPARE(laid.first().topLeft, QPoint(5, 7));
        // The bounds grow by one full line height per line, whatever the lines' widths.
        QCOMPARE(bounds.height(), int(lines.size()) * metrics.height());
    }

    void textAlignmentTabsAndMeasuring()
    {
        using namespace Framework;
        const QFont font = pixelFont(QStringLiteral("DejaVu Sans Mono"), 10);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(QStringLiteral("ab"));
        // Right alignment places the line at the rectangle's width minus its advance: 100 - w.
        QCOMPARE(layoutText(font, QStringLiteral("ab"), QRect(0, 0, 100, 20), DT_RIGHT, nullptr).first().topLeft.x(),
                 100 - w);
        QCOMPARE(layoutText(font, QStringLiteral("ab"), QRect(0, 0, 100, 20), DT_CENTER, nullptr).first().topLeft.x(),
                 (100 - w) / 2);
        // A tab stop is expected every eight average character widths. The check allows up to two
        // advances of 'b' beyond it.
        const int tab = 8 * metrics.averageCharWidth();
        const int expanded =
            layoutText(font, QStringLiteral("a\tb"), QRect(0, 0, 500, 20), DT_EXPANDTABS, nullptr).first().width;
        QVERIFY(expanded >= tab && expanded <= tab + 2 * metrics.horizontalAdvance(QLatin1Char('b')));
        // Measuring sets the rectangle to the widest line and the lines' height; nothing is drawn.
        QImage image = paper(50, 50);
        QPainter painter(&image);
        painter.setFont(font);
        // The rectangle starts with height 0. DT_CALCRECT makes drawText return the height of two
        // lines and reshape the rectangle in place, with its top-left kept.
        QRect rect(3, 4, 500, 0);
        QCOMPARE(drawText(painter, QStringLiteral("ab\nabcd"), rect, DT_CALCRECT), 2 * metrics.height());
        // The width becomes that of "abcd", the wider of the two lines.
        QCOMPARE(rect, QRect(3, 4, metrics.horizontalAdvance(QStringLiteral("abcd")), 2 * metrics.height()));
        // The painter is ended before the pixels are read back.
        painter.end();
        QVERIFY(inked(image).isEmpty());
    }

    void opaqueTextFillsItsCellAndMarksTheAccessKey()
    {
        using namespace Framework;
        QImage image = paper(60, 30);
        // A background colour other than the paper's turns the whole filled cell into ink, so
        // inkBounds equals the cell exactly.
        const QColor back(9, 9, 9);
        QPainter painter(&image);
        painter.setFont(pixelFont(QStringLiteral("DejaVu Sans Mono"), 10));
        painter.setPen(kInk);
        QRect rect(2, 3, 56, 20);
        drawText(painter, QStringLiteral("&ab"), rect, DT_LEFT, &back);
        painter.end();
        const QFontMetrics metrics(pixelFont(QStringLiteral("DejaVu Sans Mono"), 10));
        // The cell is as wide as "ab" because the access-key mark takes no space.
        const QRect cell(2, 3, metrics.horizontalAdvance(QStringLiteral("ab")), metrics.height());
        QCOMPARE(inkBounds(image), cell);
        // The underline of "a" one row below the baseline, as wide as the letter.
        const int y = 3 + metrics.ascent() + 1;
        for (int x = 2; x < 2 + metrics.horizontalAdvance(QLatin1Char('a')); ++x)
            QCOMPARE(image.pixelColor(x, y), kInk);
    }
};

KAVETTA_TEST_MAIN(TestTextDrawing)
#include "test_text_drawing.moc"
