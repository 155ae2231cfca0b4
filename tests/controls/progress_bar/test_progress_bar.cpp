/*
 * Exercises TdxfProgressBar and the free functions in ProgressGeometry. It covers defaults and
 * setting properties by name, pixel-exact painting of the gradient, block and picture styles, how
 * the text is formatted and placed, and which setters repaint and over what area. The geometry
 * helpers are checked in isolation with QTest data tables. The widget tests mostly start from
 * makeProgramBar and inspect an offscreen grab. Repaint tests show the bar, wait for it to be
 * exposed and flush events before measuring. They then either count paints through PaintCounter or
 * compare a screen grab with a fresh bar rendered offscreen in the expected final state.
 */
#include "colors.h"
#include "fonts.h"
#include "progress_bar.h"
#include "test_main.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using namespace ProgressGeometry;

namespace {

// The background is black so that any unfilled pixel compares equal to kBackground. The font
// colour differs from every gradient, edge and background colour used here, so text pixels can be
// picked out by exact colour.
const QColor kBackground(0, 0, 0);
const QColor kGray(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kFontColor(70, 70, 70);

// The progress window's bar: 300 x 15 on black, lowered edge, gray to white, percent text.
void makeProgramBar(TdxfProgressBar& bar)
{
    // The Window role is what the bar paints behind the fill and inside its edge, as the
    // kBackground checks in the fill test rely on.
    QPalette colours = bar.palette();
    colours.setColor(QPalette::Window, kBackground);
    bar.setPalette(colours);
    bar.resize(300, 15);
    bar.setOrientation(orHorizontal);
    bar.setStyle(sExSolid);
    bar.setBeginColor(kGray);
    bar.setEndColor(kWhite);
    bar.setBevelOuter(bvLowered);
    bar.setBarBevelOuter(bvNone);
    // With Max 10 and Step 1, a position reads directly as tenths, so position 3 gives "30 %" in
    // the suffix tests.
    bar.setMax(10);
    bar.setStep(1);
    bar.setShowText(true);
    bar.setShowTextStyle(stsPercent);
    bar.setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11));
    bar.setFontColor(kFontColor);
}

QImage picture(QWidget& widget)
{
    // grab() renders through the widget's own paint handler into a pixmap, so the bar need not be
    // shown. Converting to RGB32 gives opaque colours that compare exactly with QColor values and
    // with onScreen().
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a shown window has on screen: only the parts its paints reached are up to date.
QImage onScreen(QWidget& window)
{
    // Converted to the same format as picture() so the two grabs can be compared with QCOMPARE.
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    // The counter is not given a parent; the event filter is its only link to the widget. Callers
    // reset paints and painted themselves before the period they want to measure.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    // Returning false passes every event on, so the widget still paints normally while it is being
    // counted. painted collects the union of every paint region since the last reset.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

using Action = std::function<void(TdxfProgressBar&)>;

} // namespace

// Registers the std::function alias with the meta-type system so it can be stored in a QTest data
// column and fetched with QFETCH.
Q_DECLARE_METATYPE(Action)

class TestProgressBar : public QObject
{
    Q_OBJECT
private slots:
    // A default-constructed bar is vertical, so every test that wants a horizontal fill has to
    // call setOrientation(orHorizontal) explicitly.
    void newBarHasTheDeclaredValues()
    {
        TdxfProgressBar bar;
        QCOMPARE(bar.size(), QSize(150, 16));
        QCOMPARE(bar.BevelOuter(), int(bvLowered));
        QCOMPARE(bar.BarBevelOuter(), int(bvNone));
        QCOMPARE(bar.Orientation(), int(orVertical));
        QCOMPARE(bar.Max(), 100);
        QCOMPARE(bar.Style(), int(sRectangles));
        QCOMPARE(bar.BeginColor(), QColor(0, 0, 128));
        QCOMPARE(bar.Step(), 10);
        QVERIFY(bar.TransparentGlyph());
        QVERIFY(!bar.ShowText());
        // Window descriptions set the enumerations as plain numbers.
        QVERIFY(bar.setProperty("Orientation", 1));
        QVERIFY(bar.setProperty("Style", 2));
        QCOMPARE(bar.Orientation(), int(orHorizontal));
        QCOMPARE(bar.Style(), int(sExSolid));
    }

    // Turning the text off keeps glyph pixels out of the fill checks. With Max 4 and position 1,
    // the 296-column inner width gives a fill of 296 * 1 / 4 = 74 columns, starting at column 2.
    void programBarFillsTheGradientToItsPosition()
    {
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.setShowText(false); // pixels of the fill only
        bar.setMax(4);
        bar.setPosition(1);
        QImage image = picture(bar);
        // The inner rectangle is two pixels in on every side of the 300 x 15 client: one pixel of
        // bevel and one of background ring.
        QCOMPARE(innerRect(bar.rect(), bvLowered), QRect(QPoint(2, 2), QPoint(297, 12)));
        // The fill covers columns 2 to 75 of the inner rows.
        QCOMPARE(image.pixelColor(2, 2), kGray);
        QCOMPARE(image.pixelColor(2, 12), kGray);
        // Horizontally, the gradient offset of column x is x - 2, so column 75 is offset 73 over a
        // range of 296.
        QCOMPARE(image.pixelColor(75, 7), bar.Blend(73, 296));
        QCOMPARE(image.pixelColor(76, 7), kBackground);
        QCOMPARE(image.pixelColor(2, 13), kBackground); // the ring of background inside the edge
        QCOMPARE(image.pixelColor(1, 7), kBackground);
        // The lowered edge: shadow top and left, highlight bottom and right.
        QCOMPARE(image.pixelColor(0, 0), Framework::ColorToRGB(clBtnShadow));
        QCOMPARE(image.pixelColor(0, 13), Framework::ColorToRGB(clBtnShadow));
        QCOMPARE(image.pixelColor(299, 0), Framework::ColorToRGB(clBtnHighlight));
        QCOMPARE(image.pixelColor(150, 14), Framework::ColorToRGB(clBtnHighlight));

        bar.setPosition(4);
        image = picture(bar);
        // At full position the last inner column 297 is offset 295, so it gets blend(295, 296) =
        // 254 rather than pure white.
        QCOMPARE(image.pixelColor(297, 7), QColor(254, 254, 254));
        QCOMPARE(image.pixelColor(298, 7), kBackground);
        // A pixel's colour does not depend on how far the bar is filled.
        QCOMPARE(image.pixelColor(75, 7), bar.Blend(73, 296));
        // The red channel must never fall from one column to the next across the whole inner row.
        // This guards the gradient's direction and monotonic rounding.
        for (int x = 2; x < 297; ++x)
            QVERIFY(image.pixelColor(x, 7).red() <= image.pixelColor(x + 1, 7).red());
    }

    // Vertically the offset counts up from the bottom and starts at 1: row y has offset 101 - y +
    // 1. Row 101 is offset 1, giving (2, 1, 0); row 52 is offset 50, giving (100, 50, 0); row 2 is
    // offset 100, giving the end colour.
    void verticalGradientStartsOneStepInAndEndsAtEndColor()
    {
        TdxfProgressBar bar;
        bar.resize(20, 104); // inner rows 2..101, 100 high
        bar.setStyle(sExSolid);
        bar.setBeginColor(QColor(0, 0, 0));
        bar.setEndColor(QColor(200, 100, 0));
        bar.setPosition(100);
        const QImage image = picture(bar);
        QCOMPARE(image.pixelColor(10, 101), QColor(2, 1, 0)); // offset 1 at the bottom row
        QCOMPARE(image.pixelColor(10, 2), QColor(200, 100, 0));
        QCOMPARE(image.pixelColor(10, 52), QColor(100, 50, 0));
    }

    void blend_data()
    {
        QTest::addColumn<QColor>("begin");
        QTest::addColumn<QColor>("end");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("range");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("start") << kGray << kWhite << 0 << 296 << kGray;
        // 128 + 127 * 295 / 296 = 254.57, truncated to 254.
        QTest::newRow("one short of the end") << kGray << kWhite << 295 << 296 << QColor(254, 254, 254);
        QTest::newRow("end") << kGray << kWhite << 296 << 296 << kWhite;
        // Falling channels are cut towards zero too: 200 - 100 * 1 / 3 = 166.67 -> 166.
        QTest::newRow("falling channel") << QColor(200, 0, 0) << QColor(100, 0, 0) << 1 << 3 << QColor(166, 0, 0);
        // A zero range must return the begin colour instead of dividing by zero.
        QTest::newRow("empty range") << kGray << kWhite << 5 << 0 << kGray;
    }
    void blend()
    {
        QFETCH(QColor, begin);
        QFETCH(QColor, end);
        QFETCH(int, offset);
        QFETCH(int, range);
        QFETCH(QColor, expected);
        QCOMPARE(ProgressGeometry::blend(begin, end, offset, range), expected);
    }

    // Each row gives the style, min, max and position, and the exact text expected, with a space
    // before the percent sign.
    void text_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << int(stsPercent) << 0 << 4 << 0 << "0 %";
        QTest::newRow("a quarter") << int(stsPercent) << 0 << 4 << 1 << "25 %";
        QTest::newRow("three quarters") << int(stsPercent) << 0 << 4 << 3 << "75 %";
        QTest::newRow("full") << int(stsPercent) << 0 << 4 << 4 << "100 %";
        // Exact halves round to the even neighbour: 12.5 gives 12 and 37.5 gives 38. Other
        // fractions round to the nearest value: 33.3 gives 33 and 66.7 gives 67.
        QTest::newRow("12.5 to even") << int(stsPercent) << 0 << 8 << 1 << "12 %";
        QTest::newRow("37.5 to even") << int(stsPercent) << 0 << 8 << 3 << "38 %";
        QTest::newRow("62.5 to even") << int(stsPercent) << 0 << 8 << 5 << "62 %";
        QTest::newRow("87.5 to even") << int(stsPercent) << 0 << 8 << 7 << "88 %";
        QTest::newRow("a third") << int(stsPercent) << 0 << 3 << 1 << "33 %";
        QTest::newRow("two thirds") << int(stsPercent) << 0 << 3 << 2 << "67 %";
        // Positions are not clipped to the range, so 5 of 4 shows 125 %.
        QTest::newRow("above max, unclipped") << int(stsPercent) << 0 << 4 << 5 << "125 %";
        QTest::newRow("from a non-zero min") << int(stsPercent) << 10 << 20 << 15 << "50 %";
        // The span INT_MAX - INT_MIN does not fit in an int. For the row to read 100 %, the
        // percentage must be computed without int overflow.
        QTest::newRow("whole int range") << int(stsPercent) << INT_MIN << INT_MAX << INT_MAX << "100 %";
        // In an empty range, a position at or below min reads 0 % and one above reads 100 %.
        QTest::newRow("empty range at min") << int(stsPercent) << 5 << 5 << 5 << "0 %";
        QTest::newRow("empty range above") << int(stsPercent) << 5 << 5 << 6 << "100 %";
        QTest::newRow("position") << int(stsPosition) << 0 << 10 << 7 << "7";
    }
    void text()
    {
        QFETCH(int, style);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, position);
        QFETCH(QString, expected);
        // The brace list is passed in the order min, max, position, as in the other geometry
        // tests.
        QCOMPARE(ProgressGeometry::text(TdxfShowTextStyle(style), {min, max, position}), expected);
    }

    void textEndsWithTheSuffix_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        // The suffix starts with two blanks; the expected strings show it is appended verbatim
        // after the formatted value.
        const QString left = QString::fromUtf8("  残り 1:05");
        QTest::newRow("percent") << int(stsPercent) << 3 << QString() << "30 %";
        QTest::newRow("percent and time left") << int(stsPercent) << 3 << left << QString::fromUtf8("30 %  残り 1:05");
        QTest::newRow("position") << int(stsPosition) << 7 << QString() << "7";
        QTest::newRow("position and suffix") << int(stsPosition) << -7 << QStringLiteral(" / 10") << "-7 / 10";
        // Trailing blanks in the suffix are kept, not trimmed.
        QTest::newRow("blanks only") << int(stsPercent) << 10 << QStringLiteral("  ") << "100 %  ";
    }
    void textEndsWithTheSuffix()
    {
        QFETCH(int, style);
        QFETCH(int, position);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        TdxfProgressBar bar;
        // The suffix is checked before makeProgramBar, so this reads the constructor's default.
        QVERIFY(bar.TextSuffix().isEmpty());
        makeProgramBar(bar);
        bar.setShowTextStyle(style);
        bar.setPosition(position);
        // Window descriptions and callers set it by name too.
        QVERIFY(bar.setProperty("TextSuffix", suffix));
        QCOMPARE(bar.TextSuffix(), suffix);
        QCOMPARE(bar.Text(), expected);
    }

    // The inner rectangle passed in is 100 x 50 at (2, 2). Horizontal fills grow from the left,
    // and vertical fills grow up from the bottom edge.
    void fillFollowsOrientationAndClips_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("expected");
        const QRect inner(2, 2, 100, 50);
        QTest::newRow("horizontal half") << true << 0 << 10 << 5 << QRect(2, 2, 50, 50);
        QTest::newRow("horizontal above max clips") << true << 0 << 10 << 50 << inner;
        // Two tenths of 50 rows is 10 rows, ending at the bottom row 51, so the fill starts at y =
        // 42.
        QTest::newRow("vertical a fifth") << false << 0 << 10 << 2 << QRect(2, 42, 100, 10);
        QTest::newRow("vertical full") << false << 0 << 10 << 10 << inner;
        QTest::newRow("at min") << true << 0 << 10 << 0 << QRect();
        QTest::newRow("below min") << true << 0 << 10 << -3 << QRect();
        // An empty range fills completely above min and not at all at or below it, matching the
        // percent text rules.
        QTest::newRow("empty range above") << true << 3 << 3 << 4 << inner;
        QTest::newRow("empty range below") << false << 3 << 3 << 2 << QRect();
        // INT_MAX over a range of 1 must clip to the inner rectangle without the scaling
        // overflowing.
        QTest::newRow("huge position") << true << 0 << 1 << INT_MAX << inner;
    }
    void fillFollowsOrientationAndClips()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(int, position);
        QFETCH(QRect, expected);
        const QRect fill = fillRect(QRect(2, 2, 100, 50), horizontal, {min, max, position});
        // A null expected rectangle marks rows where any empty fill is accepted, since an empty
        // result's exact coordinates do not matter.
        if (expected.isNull())
            QVERIFY(fill.isEmpty());
        else
            QCOMPARE(fill, expected);
    }

    // The pitch is 2 * thickness / 3 + 2, so a thickness of 9 gives 8. The strips test uses the
    // same rule for a thickness of 15.
    void blocksSitOnTheirPitch()
    {
        // Horizontal, 9 high: pitch 8 (6-pixel blocks, 2-pixel gaps), fill columns 2..29.
        QCOMPARE(blockPitch(9), 8);
        // Slots start at 2, 10, 18 and 26. The slot at 26 would need columns 26..31 but the fill
        // ends at 29, so a partial fill drops it.
        const QList<Block> across = blocks(QRect(2, 2, 28, 9), true, 8, false);
        QCOMPARE(across.size(), 3);
        QCOMPARE(across[0].rect, QRect(2, 2, 6, 9));
        QCOMPARE(across[0].offset, 8);
        // The offset is where the block's slot ends, measured from the fill's start: 8, 16, 24.
        // The sExRectangles check below shows each block taking the gradient colour at its offset.
        QCOMPARE(across[2].rect, QRect(18, 2, 6, 9));
        // Full: one closing block over the rest from the last boundary.
        const QList<Block> full = blocks(QRect(2, 2, 28, 9), true, 8, true);
        // Only a full fill adds the closing block. It covers the remainder from the last slot
        // boundary at 26, so its offset is that boundary, 24.
        QCOMPARE(full.size(), 4);
        QCOMPARE(full.last().rect, QRect(26, 2, 4, 9));
        QCOMPARE(full.last().offset, 24);
        // Vertical, fill rows 10..39: the bottom row stays empty, a 2-row gap above each block.
        const QList<Block> up = blocks(QRect(2, 10, 9, 30), false, 8, true);
        // Vertical slots count up from one past the bottom row: 40 - 31 = 9 is the first offset.
        // The 2-row gap sits at the top of each slot, rows 31..32 here.
        QCOMPARE(up[0].rect, QRect(2, 33, 9, 6)); // y = 31: rows 33..38
        QCOMPARE(up[0].offset, 9);
        QCOMPARE(up[2].rect, QRect(2, 17, 9, 6));
        QCOMPARE(up.last().rect, QRect(2, 10, 9, 5)); // closing block up to y = 15
        // Shorter than one slot: a full bar closes from its own start.
        QCOMPARE(blocks(QRect(2, 2, 5, 9), true, 8, true), (QList<Block>{{QRect(2, 2, 5, 9), 0}}));
        QVERIFY(blocks(QRect(2, 2, 5, 9), true, 8, false).isEmpty());
    }

    // Spots are the top-left corners of copies of a 5 x 4 picture laid edge to edge along the
    // fill.
    void picturesTileTheFill()
    {
        const QSize size(5, 4);
        // The fill covers columns 2..18. The spot at 17 would reach past it, so it appears only
        // when the bar is full.
        QCOMPARE(pictureSpots(QRect(2, 2, 17, 4), true, size, false), (QList<QPoint>{{2, 2}, {7, 2}, {12, 2}}));
        QCOMPARE(pictureSpots(QRect(2, 2, 17, 4), true, size, true), (QList<QPoint>{{2, 2}, {7, 2}, {12, 2}, {17, 2}}));
        // Vertically, rows 2..15 are filled from the bottom. As with blocks, the bottom row is
        // left empty, so the first picture occupies rows 11..14. A spot at -1 would fall outside
        // the fill, so none is added.
        QCOMPARE(pictureSpots(QRect(2, 2, 5, 14), false, size, false), (QList<QPoint>{{2, 11}, {2, 7}, {2, 3}}));
        // A picture of zero width must give no spots instead of looping forever on a zero step.
        QVERIFY(pictureSpots(QRect(2, 2, 17, 4), true, QSize(0, 4), true).isEmpty());
    }

    void stylesDrawTheirShapes()
    {
        TdxfProgressBar bar;
        // Max is the default 100, so position 50 fills 18 of the 36 inner columns.
        bar.resize(40, 13); // inner 2..37 x 2..10, 36 x 9, pitch 8
        bar.setOrientation(orHorizontal);
        bar.setBeginColor(QColor(0, 0, 200));
        bar.setEndColor(QColor(0, 200, 0));
        bar.setBarBevelOuter(bvRaised);
        const QColor background = bar.palette().color(QPalette::Window);
        const QColor highlight = Framework::ColorToRGB(clBtnHighlight);
        const QColor shadow = Framework::ColorToRGB(clBtnShadow);

        bar.setStyle(sSolid);
        // sSolid uses only the begin colour. The raised bar edge puts highlight at the top-left
        // and shadow at the bottom-right of the fill.
        bar.setPosition(50); // fill columns 2..19
        QImage image = picture(bar);
        QCOMPARE(image.pixelColor(2, 2), highlight); // the bar edge over the fill
        QCOMPARE(image.pixelColor(19, 10), shadow);
        QCOMPARE(image.pixelColor(10, 6), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(20, 6), background);

        // Each block gets its own raised edge, which is why column 7, the last of the first block,
        // is shadow and column 10, the first of the next, is highlight. The third slot would end
        // past column 19, so nothing is drawn from 16 on.
        bar.setStyle(sRectangles); // blocks at 2..7 and 10..15, gaps 8..9 and 16..
        image = picture(bar);
        QCOMPARE(image.pixelColor(4, 6), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(7, 6), shadow);
        QCOMPARE(image.pixelColor(8, 6), background);
        QCOMPARE(image.pixelColor(10, 6), highlight);
        QCOMPARE(image.pixelColor(17, 6), background);

        // Each block is filled with the single colour at its slot offset over the inner width 36:
        // 8 for the first block and 16 for the second.
        bar.setStyle(sExRectangles);
        image = picture(bar);
        QCOMPARE(image.pixelColor(4, 6), bar.Blend(8, 36));
        QCOMPARE(image.pixelColor(12, 6), bar.Blend(16, 36));
    }

    // Each row pairs a change with whether it must cause a paint delivered by the event loop after
    // the change. Where a row needs an earlier change, it flushes events between the two so that
    // the earlier change's paint is not counted.
    void repaintRules_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<bool>("repaints");
        const auto row = [](const char* name, Action change, bool repaints) {
            QTest::newRow(name) << change << repaints;
        };
        // The bar starts as the program's bar: sExSolid, text shown, Max 10, Position 0.
        row(
            "equal position", [](TdxfProgressBar& b) { b.setPosition(0); }, false);
        row(
            "equal max", [](TdxfProgressBar& b) { b.setMax(10); }, false);
        row(
            "equal style", [](TdxfProgressBar& b) { b.setStyle(sExSolid); }, false);
        row(
            "equal begin colour", [](TdxfProgressBar& b) { b.setBeginColor(kGray); }, false);
        // Limits that would put max below min or min above max are refused and cause no repaint.
        row(
            "max below min refused", [](TdxfProgressBar& b) { b.setMax(-1); }, false);
        row(
            "min above max refused", [](TdxfProgressBar& b) { b.setMin(11); }, false);
        // Step only affects StepIt, so changing it alone draws nothing.
        row(
            "step only stores", [](TdxfProgressBar& b) { b.setStep(3); }, false);
        row(
            "max", [](TdxfProgressBar& b) { b.setMax(20); }, true);
        row(
            "position", [](TdxfProgressBar& b) { b.setPosition(3); }, true);
        // Both gradient colours repaint sExSolid. The rows that follow show that the end colour
        // does not repaint sSolid or sRectangles, and the begin colour does not repaint sPictures.
        row(
            "end colour of a gradient", [](TdxfProgressBar& b) { b.setEndColor(Qt::red); }, true);
        row(
            "begin colour of a gradient", [](TdxfProgressBar& b) { b.setBeginColor(Qt::red); }, true);
        row(
            "end colour of solid",
            [](TdxfProgressBar& b) {
                b.setStyle(sSolid);
                QCoreApplication::processEvents();
                b.setEndColor(Qt::red);
            },
            false);
        row(
            "end colour of blocks",
            [](TdxfProgressBar& b) {
                b.setStyle(sRectangles);
                QCoreApplication::processEvents();
                b.setEndColor(Qt::red);
            },
            false);
        row(
            "begin colour of pictures",
            [](TdxfProgressBar& b) {
                b.setStyle(sPictures);
                QCoreApplication::processEvents();
                b.setBeginColor(Qt::red);
            },
            false);
        // The text style only repaints while text is shown; the same holds for the suffix rows
        // below.
        row(
            "text style without text",
            [](TdxfProgressBar& b) {
                b.setShowText(false);
                QCoreApplication::processEvents();
                b.setShowTextStyle(stsPosition);
            },
            false);
        row(
            "text style with text", [](TdxfProgressBar& b) { b.setShowTextStyle(stsPosition); }, true);
        row(
            "transparent glyph", [](TdxfProgressBar& b) { b.setTransparentGlyph(false); }, true);
        row(
            "equal suffix", [](TdxfProgressBar& b) { b.setTextSuffix(QString()); }, false);
        row(
            "suffix without text",
            [](TdxfProgressBar& b) {
                b.setShowText(false);
                QCoreApplication::processEvents();
                b.setTextSuffix(QStringLiteral(" left"));
            },
            false);
        row(
            "suffix with text", [](TdxfProgressBar& b) { b.setTextSuffix(QStringLiteral(" left")); }, true);
    }
    // Each row starts from the program's bar, shown and fully exposed, with every initial paint
    // flushed before counting starts.
    void repaintRules()
    {
        QFETCH(Action, change);
        QFETCH(bool, repaints);
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        PaintCounter counter(&bar);
        change(bar);
        // Paints delivered during the change itself are discarded by this reset. Only paints the
        // event loop delivers afterwards decide the row.
        counter.paints = 0;
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints > 0, repaints);
    }

    // Each row pairs a sequence of changes applied to a shown bar with the direct setup that
    // should give a bar with identical text and identical pixels.
    void changedTextLeavesNoOldCharacters_data()
    {
        QTest::addColumn<Action>("change");
        QTest::addColumn<Action>("finalState");
        const QString longLeft = QString::fromUtf8("  残り 12:34:56");
        const QString shortLeft = QString::fromUtf8("  残り 5");
        QTest::newRow("long suffix, then a short one") << Action([=](TdxfProgressBar& b) {
            b.setPosition(3);
            b.setTextSuffix(longLeft);
            QCoreApplication::processEvents();
            b.setTextSuffix(shortLeft);
        }) << Action([=](TdxfProgressBar& b) {
            b.setPosition(3);
            b.setTextSuffix(shortLeft);
        });
        QTest::newRow("suffix taken away") << Action([=](TdxfProgressBar& b) {
            b.setTextSuffix(longLeft);
            QCoreApplication::processEvents();
            b.setTextSuffix(QString());
        }) << Action([](TdxfProgressBar&) {});
        // The text is centred: a longer one after it sits further left and further right.
        QTest::newRow("short suffix, then a long one") << Action([=](TdxfProgressBar& b) {
            b.setTextSuffix(shortLeft);
            QCoreApplication::processEvents();
            b.setTextSuffix(longLeft);
        }) << Action([=](TdxfProgressBar& b) { b.setTextSuffix(longLeft); });
        // The fill moves far left of the text, so only the text's own repaint clears it.
        QTest::newRow("position with a suffix, one digit less") << Action([=](TdxfProgressBar& b) {
            // 99 of 1000 is 9.9 %, shown as 10 %. 5 of 1000 is 0.5 %, which rounds half to even as
            // 0 %, one digit shorter.
            b.setMax(1000);
            b.setTextSuffix(longLeft);
            b.setPosition(99);
            QCoreApplication::processEvents();
            b.setPosition(5);
        }) << Action([=](TdxfProgressBar& b) {
            b.setMax(1000);
            b.setTextSuffix(longLeft);
            b.setPosition(5);
        });
        // Position style shows the raw number, so going from -1000000 to 7 shrinks the centred
        // text from both sides.
        QTest::newRow("position, long text to short") << Action([](TdxfProgressBar& b) {
            b.setShowTextStyle(stsPosition);
            b.setPosition(-1000000);
            QCoreApplication::processEvents();
            b.setPosition(7);
        }) << Action([](TdxfProgressBar& b) {
            b.setShowTextStyle(stsPosition);
            b.setPosition(7);
        });
        QTest::newRow("vertical, long suffix, then a short one") << Action([=](TdxfProgressBar& b) {
            b.setOrientation(orVertical);
            b.resize(15, 300);
            b.setTextSuffix(longLeft);
            QCoreApplication::processEvents();
            b.setTextSuffix(shortLeft);
        }) << Action([=](TdxfProgressBar& b) {
            b.setOrientation(orVertical);
            b.resize(15, 300);
            b.setTextSuffix(shortLeft);
        });
    }
    // The shown bar's screen contents reflect only the areas its paints covered. If an old, wider
    // text were left outside the repainted area, the screen grab would differ from the fresh bar's
    // offscreen render.
    void changedTextLeavesNoOldCharacters()
    {
        QFETCH(Action, change);
        QFETCH(Action, finalState);
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        change(bar);
        QCoreApplication::processEvents();

        // The fresh bar is never shown; picture() renders it completely, so it serves as the
        // reference image.
        TdxfProgressBar fresh;
        makeProgramBar(fresh);
        finalState(fresh);
        QCOMPARE(bar.Text(), fresh.Text());
        // The texts are compared first, so a mismatch in pixels points to a stale area rather than
        // a different string.
        QCOMPARE(onScreen(bar), picture(fresh));
    }

    // Unlike the queued repaints counted in repaintRules, setPosition paints before it returns.
    // The test counts paints right after the setter, without processing events.
    void positionRepaintsItsStripAtOnce()
    {
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.setMax(4);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCoreApplication::processEvents();
        PaintCounter counter(&bar);
        bar.setPosition(1);
        // The strip between the old and the new end is painted before the setter returns.
        QCOMPARE(counter.paints, 1);
        // The painted area matches the forward strip from positionStrip: columns -2 to 76, clipped
        // to the client as columns 0 to 76 and all 15 rows.
        QCOMPARE(counter.painted.boundingRect(), QRect(QPoint(-2, 0), QPoint(76, 14)).intersected(bar.rect()));
        QCOMPARE(picture(bar).pixelColor(75, 7), bar.Blend(73, 296));
    }

    void strips_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("position");
        QTest::addColumn<QRect>("expected");
        // Client 300 x 15, Min 0, Max 4: one step is 75 pixels across or 3.75 rows up.
        const auto edges = [](int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); };
        QTest::newRow("forward") << true << int(sExSolid) << 0 << 1 << edges(-2, 0, 77, 15);
        // The strip runs from the new end at 75 to the old end at 225, widened by 2 on both sides:
        // 73 to 227.
        QTest::newRow("backward") << true << int(sExSolid) << 3 << 1 << edges(73, 0, 227, 15);
        // Blocks widen by a pitch of the strip's thickness: 2 * 15 / 3 + 2 = 12.
        QTest::newRow("blocks") << true << int(sRectangles) << 1 << 2 << edges(61, 0, 164, 15);
        QTest::newRow("vertical") << false << int(sSolid) << 0 << 2 << edges(0, 6, 300, 17);
        // Vertically the thickness is the width 300, so the pitch is 2 * 300 / 3 + 2 = 202. From
        // the old end 7.5 to the new end 0, the strip is 0 - 202 - 2 = -204 to 7.5 + 202 + 2 =
        // 211.5, which becomes 212. The plain vertical row similarly turns 7.5 - 2 = 5.5 into 6.
        QTest::newRow("vertical blocks") << false << int(sExRectangles) << 2 << 4 << edges(0, -204, 300, 212);
    }
    void strips()
    {
        QFETCH(bool, horizontal);
        QFETCH(int, style);
        QFETCH(int, previous);
        QFETCH(int, position);
        QFETCH(QRect, expected);
        QCOMPARE(
            positionStrip(QRect(0, 0, 300, 15), horizontal, TdxfPBStyle(style), QSize(), {0, 4, position}, previous),
            expected);
    }

    void stripsForPicturesWidenByThePicture()
    {
        // For pictures the strip widens by the picture's width plus 2 on each side: 0 - 7 - 2 = -9
        // on the left and 75 + 7 + 2 = 84 on the right, a width of 93.
        QCOMPARE(positionStrip(QRect(0, 0, 300, 15), true, sPictures, QSize(7, 11), {0, 4, 1}, 0),
                 QRect(-9, 0, 93, 15));
        // No scale in an empty range: the whole client is stale.
        QCOMPARE(positionStrip(QRect(0, 0, 300, 15), true, sSolid, QSize(), {4, 4, 5}, 4), QRect(0, 0, 300, 15));
    }

    void textBoxCentresTheWidestText()
    {
        // The box is centred along the bar, (300 - 30) / 2 = 135, and starts two pixels in across
        // it. Vertically the width and height swap.
        QCOMPARE(textBox(QSize(300, 15), true, QSize(30, 11)), QRect(135, 2, 30, 11));
        QCOMPARE(textBox(QSize(15, 300), false, QSize(30, 11)), QRect(2, 135, 11, 30));
        TdxfProgressBar bar;
        makeProgramBar(bar);
        const QFontMetrics metrics(bar.font());
        // The widget's textBox reserves at least the width of "100 %", so short texts like "0 %"
        // get the same box.
        const int widest = metrics.horizontalAdvance(QStringLiteral("100 %"));
        QCOMPARE(bar.textBox(QStringLiteral("0 %")).width(), widest);
        // A text wider than the usual widest is covered too.
        QVERIFY(bar.textBox(QStringLiteral("10000 %")).width() > widest);
    }

    void textIsCentredOnTheWholeControl()
    {
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.setMax(4);
        bar.setPosition(1);
        const QImage image = picture(bar);
        const QRect box = bar.textBox(bar.Text());
        int ink = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 300; ++x)
                if (image.pixelColor(x, y) == kFontColor) {
                    ++ink;
                    QVERIFY2(box.contains(x, y), "text outside its centred box");
                }
        // Requiring more than 10 ink pixels ensures the box check ran over text that was actually
        // drawn.
        QVERIFY(ink > 10);
    }

    // The default vertical bar with Max 100 and position 50 shows "50 %".
    void verticalTextRunsDownTheBar()
    {
        TdxfProgressBar bar;
        bar.resize(15, 200);
        bar.setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11));
        bar.setFontColor(QColor(255, 0, 0));
        bar.setShowText(true);
        bar.setPosition(50);
        const QImage image = picture(bar);
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(255, 0, 0))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // A red bounding box taller than it is wide shows the text was rotated to run along the
        // bar.
        QVERIFY(ink.height() > ink.width()); // "50 %" reads downwards
        QVERIFY(bar.textBox(bar.Text()).contains(ink));
    }

    // The tile is 6 x 5, all green except one red pixel at (2, 1).
    void glyphSetsThicknessAndTiles()
    {
        QImage tile(6, 5, QImage::Format_RGB32);
        tile.fill(Qt::green); // bottom-left: green is the transparent colour
        tile.setPixelColor(2, 1, Qt::red);
        TdxfProgressBar bar;
        bar.setOrientation(orHorizontal);
        bar.resize(40, 30);
        bar.setStyle(sPictures);
        bar.setGlyph(QPixmap::fromImage(tile));
        // Setting a glyph resizes the bar's thickness to the picture size plus 4: height 5 + 4 = 9
        // horizontally here, and width 6 + 4 = 10 for the vertical bar below.
        QCOMPARE(bar.size(), QSize(40, 9)); // the picture's height + 4
        QVERIFY(bar.glyphTransparent());
        bar.setPosition(100);
        QImage image = picture(bar);
        const QColor background = bar.palette().color(QPalette::Window);
        // Pictures at x 2, 8, ... and the closing one; only their red pixels show.
        QCOMPARE(image.pixelColor(4, 3), QColor(Qt::red));
        QCOMPARE(image.pixelColor(10, 3), QColor(Qt::red));
        QCOMPARE(image.pixelColor(5, 3), background);
        // With transparency off, the green pixels are drawn as they are, so (5, 3) shows green
        // instead of the background.
        bar.setTransparentGlyph(false);
        QVERIFY(!bar.glyphTransparent());
        image = picture(bar);
        QCOMPARE(image.pixelColor(5, 3), QColor(Qt::green));

        TdxfProgressBar upright;
        upright.setGlyph(QPixmap::fromImage(tile));
        QCOMPARE(upright.width(), 10);
    }

    // StepIt and StepBy both change Position through the setter. Stepping past INT_MAX leaves
    // Position at INT_MAX instead of wrapping, even though Max is 10.
    void stepsGoThroughTheSetter()
    {
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.StepIt();
        QCOMPARE(bar.Position(), 1);
        bar.StepBy(-1);
        QCOMPARE(bar.Position(), 0);
        bar.setPosition(INT_MAX);
        bar.StepIt();
        QCOMPARE(bar.Position(), INT_MAX);
    }

    // Each row only sets up an unusual state. The test passes if painting does not crash and the
    // grab has the bar's size.
    void oddValuesDrawWithoutFailing_data()
    {
        QTest::addColumn<Action>("setUp");
        QTest::newRow("max equals min above") << Action([](TdxfProgressBar& b) {
            b.setMax(0);
            b.setPosition(3);
        });
        QTest::newRow("position below min") << Action([](TdxfProgressBar& b) { b.setPosition(-7); });
        // A range spanning the whole int type stresses any scaling done in int arithmetic.
        QTest::newRow("huge range") << Action([](TdxfProgressBar& b) {
            b.setMin(INT_MIN);
            b.setMax(INT_MAX);
            b.setPosition(INT_MAX - 1);
        });
        // A zero-size bar is still shown and updated; only the grab is skipped.
        QTest::newRow("zero size") << Action([](TdxfProgressBar& b) {
            b.resize(0, 0);
            b.setPosition(5);
        });
        QTest::newRow("tiny blocks") << Action([](TdxfProgressBar& b) {
            b.resize(3, 3);
            b.setStyle(sExRectangles);
            b.setPosition(10);
        });
        QTest::newRow("vertical pictures without glyph") << Action([](TdxfProgressBar& b) {
            b.setOrientation(orVertical);
            b.setStyle(sPictures);
            b.setPosition(10);
        });
    }
    void oddValuesDrawWithoutFailing()
    {
        QFETCH(Action, setUp);
        TdxfProgressBar bar;
        makeProgramBar(bar);
        bar.show();
        setUp(bar);
        QCoreApplication::processEvents();
        // A zero-width widget yields no meaningful grab, so the size check runs only when there is
        // something to grab.
        if (bar.width() > 0) {
            const QImage image = picture(bar);
            QCOMPARE(image.size(), bar.size());
        }
    }
};

KAVETTA_TEST_MAIN(TestProgressBar)
#include "test_progress_bar.moc"
