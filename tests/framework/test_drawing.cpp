/*
 * Checks the framework's pixel-level drawing helpers by painting on small RGB32 images filled with
 * a paper colour and then looking at which pixels changed. The helpers in the anonymous namespace
 * make the paper, list the pixels that differ from it and bound them. Each test opens a QPainter
 * in its own scope, so painting has ended before the image is read. The tests pin down rules such
 * as lines leaving out their last point, bevel edge colours, transparent picture colours, text
 * layout flags, gradient end colours and winding-rule regions.
 */
#include "colors.h"
#include "drawing.h"
#include "fonts.h"
#include "test_main.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QtTest>

namespace {

// Differs from kInk and from the other colours the tests draw, so inked() can treat any pixel not
// equal to it as drawn.
const QColor kPaper(10, 20, 30);
const QColor kInk(200, 100, 50);

// The default 12 by 12 is room for the shapes drawn around (2,2)-(8,8). RGB32 keeps alpha opaque,
// so pixelColor comparisons see exact colours.
QImage paper(int width = 12, int height = 12)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    return image;
}

// The points drawn in anything but the paper colour.
QList<QPoint> inked(const QImage& image)
{
    // Scans row by row, so the list comes out ordered by y, then x. Tests whose expectations are
    // in another order sort both sides first.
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
    // A default QRect is null, and uniting a null rectangle with another gives the other one, so
    // the first inked point seeds the bounds. With no ink the result stays null and empty.
    QRect bounds;
    for (const QPoint& point : inked(image))
        bounds |= QRect(point, QSize(1, 1));
    return bounds;
}

// Both pixels are set explicitly because a newly constructed QImage's pixel data is uninitialised.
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

// QtTest runs each slot under private slots as a test case, in declaration order. A slot named
// X_data supplies the rows that X fetches by column name.
class TestDrawing : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the points joined leg by leg and the pixels expected in ink. Rightwards from
    // (2,3) to (5,3) covers x = 2..4, three pixels, with (5,3) left out. Leftwards the start (5,3)
    // is drawn and (2,3) is not, so the set shifts by one.
    void linesLeaveOutTheirLastPoint_data()
    {
        QTest::addColumn<Points>("through");
        QTest::addColumn<Points>("expected");
        QTest::newRow("rightwards") << Points{{2, 3}, {5, 3}} << Points{{2, 3}, {3, 3}, {4, 3}};
        QTest::newRow("leftwards") << Points{{5, 3}, {2, 3}} << Points{{3, 3}, {4, 3}, {5, 3}};
        QTest::newRow("downwards") << Points{{4, 1}, {4, 4}} << Points{{4, 1}, {4, 2}, {4, 3}};
        QTest::newRow("upwards") << Points{{4, 4}, {4, 1}} << Points{{4, 2}, {4, 3}, {4, 4}};
        // A 45-degree line steps one pixel in x and in y each time, so (1,1) to (4,4) gives three
        // pixels before the end.
        QTest::newRow("slanted") << Points{{1, 1}, {4, 4}} << Points{{1, 1}, {2, 2}, {3, 3}};
        // When the start equals the end, the only point is the last one, so nothing is drawn.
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
            // The painter lives in an inner scope so that it is destroyed, ending the painting,
            // before the pixels are read.
            QPainter painter(&image);
            // Each leg starts where the previous one ended, so a leg's missing end is drawn as the
            // next leg's start. Only the final point stays blank.
            for (int i = 1; i < through.size(); ++i)
                Framework::drawLineTo(painter, through[i - 1], through[i], kInk);
        }
        // Orders points by (y, x) so the comparison ignores the order the expectations were listed
        // in. The lambda takes its list by value and returns the sorted copy.
        auto sorted = [](Points points) {
            std::sort(points.begin(), points.end(),
                      [](QPoint a, QPoint b) { return std::make_pair(a.y(), a.x()) < std::make_pair(b.y(), b.x()); });
            return points;
        };
        // Comparing the full sets catches both missing and stray pixels. The loop after it also
        // checks the colour, since inked() only tells ink from paper.
        QCOMPARE(sorted(inked(image)), sorted(expected));
        for (const QPoint& point : expected)
            QCOMPARE(image.pixelColor(point), kInk);
    }

    // Drawing the open polyline must give the same image as drawing each leg with drawLineTo. That
    // includes the end point (8,8) left blank while (8,7) just above it is inked.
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
        // QImage equality compares every pixel, so any difference at the shared corners (1,1) and
        // (8,1) fails here.
        QCOMPARE(byPolyline, byLegs);
        QCOMPARE(byPolyline.pixelColor(8, 8), kPaper);
        QCOMPARE(byPolyline.pixelColor(8, 7), kInk);
    }

    // Lowered puts the shadow colour on the top and left and the highlight on the bottom and
    // right; raised swaps them. The bevel is carried as int and cast back to TBevelCut in the
    // test.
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
            // QRect(2,3,6,5) has right() = 2 + 6 - 1 = 7 and bottom() = 3 + 5 - 1 = 7, hence
            // columns 2..7 and rows 3..7.
            Framework::drawEdge(painter, QRect(2, 3, 6, 5), TBevelCut(bevel));
        }
        // Rectangle columns 2..7, rows 3..7.
        QCOMPARE(image.pixelColor(2, 3), topLeft);
        // (6,3) is the last top-line pixel before the top-right corner, which takes the far colour
        // instead.
        QCOMPARE(image.pixelColor(6, 3), topLeft);
        QCOMPARE(image.pixelColor(2, 6), topLeft);
        QCOMPARE(image.pixelColor(7, 3), bottomRight); // the corners shared with the far lines
        QCOMPARE(image.pixelColor(2, 7), bottomRight);
        QCOMPARE(image.pixelColor(7, 7), bottomRight);
        // The pixels just inside the top-left and bottom-right corners stay paper, so each edge is
        // one pixel thick.
        QCOMPARE(image.pixelColor(3, 4), kPaper);
        QCOMPARE(image.pixelColor(6, 6), kPaper);
        // The ink touches all four sides of the given rectangle and goes no further.
        QCOMPARE(inkBounds(image), QRect(2, 3, 6, 5));
    }

    // Neither bvNone nor an empty rectangle may paint, even when the rectangle is asked for with a
    // lowered bevel.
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

    // Row 0 holds the AND result and row 1 the inverted-OR result. Column 2 lies outside both
    // 2-pixel pictures and must stay paper.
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
        // White is all bits set, so ANDing with it leaves the paper colour (10,20,30) unchanged.
        QCOMPARE(image.pixelColor(1, 0), kPaper);
        // OR with the inverted picture: black becomes white, white keeps the background.
        QCOMPARE(image.pixelColor(0, 1), QColor(Qt::white));
        // The white picture pixel inverts to black, all bits clear, and ORing with zero keeps the
        // paper.
        QCOMPARE(image.pixelColor(1, 1), kPaper);
        QCOMPARE(image.pixelColor(2, 0), kPaper);
    }

    void picturesLeaveOutTheirTransparentColour()
    {
        // The bottom-left pixel names the transparent colour.
        QImage picture(2, 2, QImage::Format_RGB32);
        // Filling with green makes the bottom-left pixel (0,1) green, so green is the transparent
        // colour and only the red pixel at (1,0) should be drawn.
        picture.fill(Qt::green);
        picture.setPixelColor(1, 0, Qt::red);
        QImage transparent = paper(4, 4);
        QImage opaque = paper(4, 4);
        {
            QPainter painter(&transparent);
            // Drawn at (1,1), picture pixel (1,0) lands on (2,1), the only point expected in ink.
            Framework::drawPicture(painter, {1, 1}, picture, true);
        }
        {
            QPainter painter(&opaque);
            // With transparency off, all four pixels cover (1,1)-(2,2). Image pixel (1,2) is
            // picture pixel (0,1), the green one.
            Framework::drawPicture(painter, {1, 1}, picture, false);
        }
        QCOMPARE(inked(transparent), Points{QPoint(2, 1)});
        QCOMPARE(transparent.pixelColor(2, 1), QColor(Qt::red));
        QCOMPARE(inkBounds(opaque), QRect(1, 1, 2, 2));
        QCOMPARE(opaque.pixelColor(1, 2), QColor(Qt::green));
    }

    void rotatedTextRunsDownwardsLeftOfItsOrigin()
    {
        // The expected cell is measured with this same font at 11 pixels, so it matches what
        // drawRotatedText draws.
        const QFont font = Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11);
        const QString text = QStringLiteral("100 %");
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(text);
        const int h = metrics.height();
        QImage across = paper(80, 80);
        QImage down = paper(80, 80);
        // The same drawing runs once per image: escapement 0 for across, 2700 for down. The
        // painter is scoped to the loop body, so each image is finished before it is measured.
        for (auto [image, escapement] : {std::pair{&across, 0}, std::pair{&down, 2700}}) {
            QPainter painter(image);
            // The last loop requires every inked pixel to be exactly kInk, so drawing here must
            // produce no antialiased colours.
            Framework::usePixelExactDrawing(painter);
            painter.setFont(font);
            painter.setPen(kInk);
            Framework::drawRotatedText(painter, {40, 10}, escapement, text);
        }
        const QRect acrossInk = inkBounds(across);
        const QRect downInk = inkBounds(down);
        QVERIFY(!acrossInk.isEmpty());
        // Across, the ink fits in w by h starting at the origin (40,10). Down, the cell is h wide
        // and w tall, lies left of x = 40 and starts at y = 10.
        QVERIFY2(QRect(40, 10, w, h).contains(acrossInk), "text cell to the right and below the origin");
        QVERIFY2(QRect(40 - h, 10, h, w).contains(downInk), "cell to the left, running down");
        // The same glyphs turned: the ink's extents swap (give or take the rasteriser's pixel).
        QVERIFY(qAbs(downInk.width() - acrossInk.height()) <= 1);
        QVERIFY(qAbs(downInk.height() - acrossInk.width()) <= 1);
        // Nothing antialiased: only paper and ink.
        for (const QPoint& point : inked(down))
            QCOMPARE(down.pixelColor(point), kInk);
    }

    // Each row gives a pen width or no pen, whether a brush is used, the expected ink bounds and
    // the region where the fill colour must appear. Inked points outside that region must be the
    // pen colour.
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
        // A 3-pixel pen reaches one pixel out on every side, giving columns 1..8 (width 8), and
        // the fill shrinks to 4..5.
        QTest::newRow("3-pixel pen") << 3 << true << true << QRect(1, 1, 8, 8) << QRect(4, 4, 2, 2);
        // Without a pen the brush leaves the last column and row.
        QTest::newRow("null pen") << 1 << false << true << QRect(2, 2, 5, 5) << QRect(2, 2, 5, 5);
        // With no brush only the outline is inked. An empty brushed rectangle contains no point,
        // so every inked pixel must be pen colour.
        QTest::newRow("no brush") << 1 << true << false << QRect(2, 2, 6, 6) << QRect();
    }
    void rectanglePenIsCentredOnTheEdge()
    {
        QFETCH(int, penWidth);
        QFETCH(bool, pen);
        QFETCH(bool, brush);
        QFETCH(QRect, inkedBounds);
        QFETCH(QRect, brushed);
        // (1,2,3) differs from both paper and ink, so each inked pixel can be told as fill or pen.
        const QColor fill(1, 2, 3);
        QImage image = paper();
        {
            QPainter painter(&image);
            Framework::drawRectangle(painter, QRect(2, 2, 6, 6), pen ? QPen(kInk, penWidth) : QPen(Qt::NoPen),
                                     brush ? QBrush(fill) : QBrush(Qt::NoBrush));
        }
        QCOMPARE(inkBounds(image), inkedBounds);
        for (const QPoint& point : inked(image)) {
            // The failing coordinates go into the message, so a wrong pixel is named in the
            // output.
            const QColor expected = brushed.contains(point) ? fill : kInk;
            QVERIFY2(image.pixelColor(point) == expected,
                     qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        }
    }

    // underlined is the index of the underlined character in the first line, -1 for none. Widths 8
    // and -1 are turned into measured widths in the test.
    void textLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("flags");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("underlined"); // in the first line
        using namespace Framework;
        // The mark is removed and the character after it, index 0 of "Open", is underlined.
        QTest::newRow("access key") << "&Open" << uint(DT_LEFT) << 200 << QStringList{"Open"} << 0;
        // A doubled mark shows one literal & and underlines nothing.
        QTest::newRow("doubled mark") << "a&&b" << uint(DT_LEFT) << 200 << QStringList{"a&b"} << -1;
        QTest::newRow("no prefix") << "a&b" << uint(DT_NOPREFIX) << 200 << QStringList{"a&b"} << -1;
        // A mark with nothing after it is dropped and underlines nothing.
        QTest::newRow("lone mark at the end") << "ab&" << uint(DT_LEFT) << 200 << QStringList{"ab"} << -1;
        QTest::newRow("line breaks") << "one\r\ntwo\nthree" << uint(DT_LEFT) << 200
                                     << QStringList{"one", "two", "three"} << -1;
        // DT_SINGLELINE keeps the newline inside the one line's text.
        QTest::newRow("single line keeps one")
            << "one\ntwo" << uint(DT_SINGLELINE) << 200 << QStringList{"one\ntwo"} << -1;
        QTest::newRow("word break") << "aaa bbb ccc" << uint(DT_WORDBREAK) << 8 << QStringList{"aaa", "bbb", "ccc"}
                                    << -1;
        // At width 1 no two characters fit, so with no spaces each wide character gets its own
        // line. DT_NOPREFIX keeps & handling out of it.
        QTest::newRow("wide characters break anywhere")
            << QString::fromUtf8("閉じる閉じる") << uint(DT_WORDBREAK | DT_NOPREFIX) << 1
            << QString::fromUtf8("閉,じ,る,閉,じ,る").split(QLatin1Char(',')) << -1;
        // Width 0 leaves room for nothing, so only the ellipsis remains.
        QTest::newRow("end ellipsis") << "abcdefghijklmnop" << uint(DT_END_ELLIPSIS) << 0 << QStringList{"..."} << -1;
        // The result keeps the start of the path and the whole file name, cutting the middle to
        // fit the measured width of "/home...clip.avi".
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
        // Width 8 becomes the advance of "aaa b", room for one word but not "aaa bbb", so "aaa bbb
        // ccc" breaks into three lines.
        if (width == 8)
            width = metrics.horizontalAdvance(QStringLiteral("aaa b"));
        if (width == -1)
            width = metrics.horizontalAdvance(QStringLiteral("/home...clip.avi"));
        QRect bounds;
        // The layout box starts at (5,7). The first line must start at that corner, and bounds
        // must come back one font height per line, e.g. 3 * metrics.height() for the three-line
        // rows.
        const QList<Framework::TextLine> laid =
            Framework::layoutText(font, text, QRect(5, 7, width, 50), flags, &bounds);
        QStringList got;
        for (const Framework::TextLine& line : laid)
            got << line.text;
        QCOMPARE(got, lines);
        QCOMPARE(laid.first().underlined, underlined);
        QCOMPARE(laid.first().topLeft, QPoint(5, 7));
        QCOMPARE(bounds.height(), int(lines.size()) * metrics.height());
    }

    void textAlignmentTabsAndMeasuring()
    {
        using namespace Framework;
        const QFont font = pixelFont(QStringLiteral("DejaVu Sans Mono"), 10);
        const QFontMetrics metrics(font);
        const int w = metrics.horizontalAdvance(QStringLiteral("ab"));
        // Right alignment puts the line's left edge at 100 - w; centring puts it at (100 - w) / 2,
        // rounded down by integer division.
        QCOMPARE(layoutText(font, QStringLiteral("ab"), QRect(0, 0, 100, 20), DT_RIGHT, nullptr).first().topLeft.x(),
                 100 - w);
        QCOMPARE(layoutText(font, QStringLiteral("ab"), QRect(0, 0, 100, 20), DT_CENTER, nullptr).first().topLeft.x(),
                 (100 - w) / 2);
        // A tab stop is taken as eight average character widths. "a\tb" must reach that stop and
        // pass it by no more than two advances of 'b'.
        const int tab = 8 * metrics.averageCharWidth();
        const int expanded =
            layoutText(font, QStringLiteral("a\tb"), QRect(0, 0, 500, 20), DT_EXPANDTABS, nullptr).first().width;
        QVERIFY(expanded >= tab && expanded <= tab + 2 * metrics.horizontalAdvance(QLatin1Char('b')));
        // Measuring sets the rectangle to the widest line and the lines' height; nothing is drawn.
        QImage image = paper(50, 50);
        QPainter painter(&image);
        painter.setFont(font);
        // A zero-height box 500 wide: DT_CALCRECT returns the two-line height and sets the width
        // to that of the widest line, "abcd", keeping the top-left corner.
        QRect rect(3, 4, 500, 0);
        QCOMPARE(drawText(painter, QStringLiteral("ab\nabcd"), rect, DT_CALCRECT), 2 * metrics.height());
        QCOMPARE(rect, QRect(3, 4, metrics.horizontalAdvance(QStringLiteral("abcd")), 2 * metrics.height()));
        // The painter is ended before the pixels are read. The image must be untouched, since
        // measuring draws nothing.
        painter.end();
        QVERIFY(inked(image).isEmpty());
    }

    void opaqueTextFillsItsCellAndMarksTheAccessKey()
    {
        using namespace Framework;
        QImage image = paper(60, 30);
        const QColor back(9, 9, 9);
        QPainter painter(&image);
        painter.setFont(pixelFont(QStringLiteral("DejaVu Sans Mono"), 10));
        painter.setPen(kInk);
        QRect rect(2, 3, 56, 20);
        // Passing a background colour fills the cell behind "ab" (the & is removed) with back, so
        // the ink bounds equal the text cell.
        drawText(painter, QStringLiteral("&ab"), rect, DT_LEFT, &back);
        painter.end();
        const QFontMetrics metrics(pixelFont(QStringLiteral("DejaVu Sans Mono"), 10));
        const QRect cell(2, 3, metrics.horizontalAdvance(QStringLiteral("ab")), metrics.height());
        QCOMPARE(inkBounds(image), cell);
        // The underline of "a" one row below the baseline, as wide as the letter.
        const int y = 3 + metrics.ascent() + 1;
        for (int x = 2; x < 2 + metrics.horizontalAdvance(QLatin1Char('a')); ++x)
            QCOMPARE(image.pixelColor(x, y), kInk);
    }

    // The nine-line values equal i * 255 / 8 truncated, e.g. 1 * 255 / 8 = 31.875 gives 31, with
    // exactly 255 on the last line.
    void gradientLinesEndExactly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("blues");
        QTest::newRow("nine") << 9 << QList<int>{0, 31, 63, 95, 127, 159, 191, 223, 255};
        QTest::newRow("two") << 2 << QList<int>{0, 255};
        // A single line gets only the start colour; zero lines give an empty list.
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
        // A zero-height size must give a null image, whatever count the row uses.
        QVERIFY(Framework::gradientImage(QSize(count, 0), Qt::black, Qt::blue, true).isNull());
    }

    void roundOutlineRunsAlongTheRoundShape()
    {
        QCOMPARE(Framework::roundCornerInsets(8, 8), (QList<int>{2, 1}));
        const QRect box(0, 0, 30, 20);
        // The outline is checked both ways against the filled region: each outline pixel is a
        // border pixel of the shape, and each border pixel of the shape is on the outline.
        const QRegion shape = Framework::roundRectRegion(box, 8, 8);
        // Two pixels larger than the 30x20 box, so ink drawn outside the box would show up in
        // inked() rather than be clipped by the image.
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
                // A shape pixel is on the border when any of its four side neighbours lies
                // outside; diagonal neighbours don't count.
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
        // (10,11) lies in the star's central pentagon. Even-odd filling would leave it out;
        // winding keeps it.
        QVERIFY(star.contains(QPoint(10, 11)));
        QVERIFY(!star.contains(QPoint(1, 1)));
        QImage image = paper(6, 6);
        {
            QPainter painter(&image);
            // The square over 1..4 has 4 pixels per side; 4 * 4 minus 4 shared corners gives 12,
            // so the closing leg back to (1,1) must be drawn without a gap or a repeated pixel.
            Framework::drawPolygonOutline(painter, {{1, 1}, {4, 1}, {4, 4}, {1, 4}}, kInk);
        }
        QCOMPARE(inked(image).size(), 12); // the closed square, each corner once
    }
};

KAVETTA_TEST_MAIN(TestDrawing)
#include "test_drawing.moc"
