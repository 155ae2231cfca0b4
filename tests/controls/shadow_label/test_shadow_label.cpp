/*
 * Tests TShadowLabel and the ShadowText helpers it draws with. The pure helpers are checked on
 * their own: the gradient image, the split of a text for three-colour gradients, per-character
 * gradient colours, and the layout rectangle. The label itself is set up by makeProgramLabel like
 * a main-window caption and rendered onto a solid panel image. Pixel colours are then read back
 * with coloursIn and firstColumnOf. Further tests cover disabled colours, auto-size, ellipsis
 * flags and TShadow change signals.
 */
#include "colors.h"
#include "fonts.h"
#include "gradients.h"
#include "shadow_label.h"
#include "test_main.h"
#include "text_drawing.h"

#include <QSignalSpy>
#include <QtTest>

using namespace ShadowText;

namespace {

// The caption's font colour; pixels of exactly this colour mark drawn text.
const QColor kText(70, 70, 70);
// The default shadow colour, as the shadow settings test confirms; pixels of exactly this colour
// mark the shadow.
const QColor kSilver(192, 192, 192);
// Background of every rendered image. It differs from every colour the label draws, so those
// pixels can be told apart.
const QColor kPanel(216, 216, 174);

// One of the main window's setting captions.
void makeProgramLabel(TShadowLabel& label, const QString& caption, int alignment = taLeftJustify)
{
    // Transparent, so the gradient set below is never painted; the caption test relies on this.
    label.setTransparent(true);
    label.setLayout(tlCenter);
    label.setGradation(true);
    label.setGradateVert(true);
    label.setGradationColor(Qt::black);
    label.setColor(Qt::black);
    // With the highlight hidden, only the text and the shadow are drawn over the panel.
    label.Highlight()->setVisible(false);
    label.setTextGradationColor(QColor(0, 128, 255));
    label.setTextMidColor(Qt::black);
    label.setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11, true));
    label.setFontColor(kText);
    label.setAlignment(alignment);
    label.setCaption(caption);
}

QImage panel(QSize size)
{
    // RGB32 has no alpha, so pixels compare as plain opaque colours.
    QImage image(size, QImage::Format_RGB32);
    image.fill(kPanel);
    return image;
}

// The colours of the pixels drawn in the given colour's place, column by column.
QSet<QRgb> coloursIn(const QImage& image, const QRect& area)
{
    // Collects each distinct pixel value; the area is inclusive, since QRect's right and bottom
    // are the last column and row.
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

// Leftmost column holding the colour, or -1.
int firstColumnOf(const QImage& image, const QColor& colour)
{
    // Scans column by column, so the first match is in the leftmost column.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == colour)
                return x;
    return -1;
}

} // namespace

class TestShadowLabel : public QObject
{
    Q_OBJECT
private slots:
    // Row y gets 255*y/8 rounded down: row 1 is 31 (from 31.875), row 4 is 127 (from 127.5), and
    // the last row is exactly the end colour.
    void verticalGradientOverNineRows()
    {
        const QImage image = Framework::gradientImage(QSize(3, 9), Qt::black, QColor(0, 0, 255), true);
        const QList<int> blues{0, 31, 63, 95, 127, 159, 191, 223, 255};
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(image.pixelColor(x, y), QColor(0, 0, blues[y]));
        // Sideways, the same colours run from left to right.
        const QImage across = Framework::gradientImage(QSize(9, 2), Qt::black, QColor(0, 0, 255), false);
        for (int x = 0; x < 9; ++x)
            QCOMPARE(across.pixelColor(x, 1), QColor(0, 0, blues[x]));
    }

    // Each height runs through both painting paths named in the row titles, and both must give the
    // same end colours.
    void opaqueLabelPaintsItsGradient_data()
    {
        QTest::addColumn<bool>("flickerless");
        QTest::addColumn<int>("height");
        QTest::newRow("off-screen bitmap") << true << 9;
        QTest::newRow("stretched strip") << false << 9;
        // A single line has the first colour instead of dividing by zero.
        QTest::newRow("one pixel high") << true << 1;
        QTest::newRow("one pixel high, strip") << false << 1;
    }
    void opaqueLabelPaintsItsGradient()
    {
        QFETCH(bool, flickerless);
        QFETCH(int, height);
        TShadowLabel label;
        label.setAutoSize(false);
        label.setFlickerless(flickerless);
        label.setGradation(true);
        label.setGradateVert(true);
        label.setGradationColor(Qt::black);
        label.setColor(QColor(0, 0, 255));
        label.Shadow()->setVisible(false);
        label.Highlight()->setVisible(false);
        label.setFontColor(Qt::red);
        // Auto-size is off so this geometry holds; with a width of 60, column 59 is the rightmost.
        label.setGeometry(0, 0, 60, height);
        const QImage image = label.render(panel(label.size()));
        // The top row is the gradation colour; at height 9 the bottom row is the label colour.
        QCOMPARE(image.pixelColor(59, 0), QColor(0, 0, 0));
        if (height == 9)
            QCOMPARE(image.pixelColor(59, 8), QColor(0, 0, 255));
    }

    // The rows count two bytes per full-width character and one per ASCII or half-width one, and
    // split at half the count rounded down: "abc" is 3 bytes, so the split falls after byte 1. A
    // split that would cut a full-width character moves past it.
    void threeColourSplit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("abc") << "abc"
                             << "a"
                             << "bc";
        QTest::newRow("abcd") << "abcd"
                              << "ab"
                              << "cd";
        // Full-width characters take two bytes: 4 bytes, split after byte 2.
        QTest::newRow("two full-width") << QString::fromUtf8("動画") << QString::fromUtf8("動")
                                        << QString::fromUtf8("画");
        // "a動b": 4 bytes, byte 2 is the lead byte of 動, so the split moves after it.
        QTest::newRow("lead byte at the split") << QString::fromUtf8("a動b") << QString::fromUtf8("a動") << "b";
        // Half-width katakana are one byte: "動画ﾌﾚｰﾑ" is 8 bytes, split after byte 4.
        QTest::newRow("mixed widths") << QString::fromUtf8("動画ﾌﾚｰﾑ") << QString::fromUtf8("動画")
                                      << QString::fromUtf8("ﾌﾚｰﾑ");
        // "ﾌ動画": 5 bytes, byte 2 is the lead of 動.
        QTest::newRow("half then full") << QString::fromUtf8("ﾌ動画") << QString::fromUtf8("ﾌ動")
                                        << QString::fromUtf8("画");
    }
    void threeColourSplit()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // The split returns the two parts as first and second.
        const Split split = splitForThreeColors(text);
        QCOMPARE(split.first, first);
        QCOMPARE(split.second, second);
    }

    // One expected colour per character. The first part runs from the font colour to the middle
    // colour and the second from the middle colour to the last, so in "動画ﾌﾚ" both 画 and ﾌ get the
    // middle colour.
    void gradientRunsColourEachCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("gradation");
        QTest::addColumn<QList<QColor>>("colours");
        const QColor font(255, 0, 0), mid(0, 255, 0), last(0, 0, 255);
        QTest::newRow("tg3Colors on abc") << "abc" << int(tg3Colors) << QList<QColor>{font, mid, last};
        // With two characters each part holds one, so the middle colour never appears.
        QTest::newRow("tg3Colors on two is tg2Colors") << "ab" << int(tg3Colors) << QList<QColor>{font, last};
        // The middle of three characters sits halfway, and 255/2 rounds down to 127 in both red
        // and blue, giving (127, 0, 127).
        QTest::newRow("tg2Colors on three")
            << "abc" << int(tg2Colors) << QList<QColor>{font, QColor(127, 0, 127), last};
        // A single character, like tgNone below, yields no runs at all.
        QTest::newRow("one character: no gradient") << "a" << int(tg3Colors) << QList<QColor>{};
        QTest::newRow("none") << "abc" << int(tgNone) << QList<QColor>{};
        // "動画ﾌﾚ": 6 bytes, byte 3 is the lead byte of 画, so the parts are 動画 and ﾌﾚ.
        QTest::newRow("mixed widths") << QString::fromUtf8("動画ﾌﾚ") << int(tg3Colors)
                                      << QList<QColor>{font, mid, mid, last};
    }
    void gradientRunsColourEachCharacter()
    {
        QFETCH(QString, text);
        QFETCH(int, gradation);
        QFETCH(QList<QColor>, colours);
        const QList<Run> runs =
            gradientRuns(text, TTextGradation(gradation), QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255));
        QList<QColor> got;
        // Each run carries its own start and end colours, and runColor spreads them over the run's
        // characters by position k.
        for (const Run& run : runs)
            for (int k = 0; k < run.text.size(); ++k)
                got << runColor(run.start, run.end, k, int(run.text.size()));
        QCOMPARE(got, colours);
    }

    void programCaptionIsShadowedOnThePanel()
    {
        QWidget parent;
        // Parented so it is shown in a real window, which exposes it and lets auto-size act.
        auto* label = new TShadowLabel(&parent);
        label->move(8, 0);
        makeProgramLabel(*label, QString::fromUtf8("動画ﾌﾚｰﾑﾚｰﾄ"));
        parent.resize(200, 40);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        // Auto-size may change the size but must not move a left-aligned label.
        QCOMPARE(label->pos(), QPoint(8, 0));
        const QImage image = label->render(panel(label->size()));
        // Only the panel, the text colour and the silver shadow: a transparent label draws no
        // background whatever Gradation and Color say.
        QCOMPARE(coloursIn(image, image.rect()), (QSet<QRgb>{kPanel.rgb(), kText.rgb(), kSilver.rgb()}));
        // The shadow is the text moved one pixel right and down, under it.
        for (int y = 0; y + 1 < image.height(); ++y)
            for (int x = 0; x + 1 < image.width(); ++x)
                if (image.pixelColor(x, y) == kText)
                    QVERIFY(image.pixelColor(x + 1, y + 1) == kText || image.pixelColor(x + 1, y + 1) == kSilver);
        // With the text as high as the label, the centred text starts at the top.
        QCOMPARE(firstColumnOf(image, kSilver), firstColumnOf(image, kText) + 1);
    }

    void disabledColours()
    {
        TShadowLabel label;
        makeProgramLabel(label, QStringLiteral("ab"));
        // The highlight is turned on so the disabled drawing can use both of its colours.
        label.Highlight()->setVisible(true);
        label.setEnabled(false);
        label.resize(40, 16);
        QImage image = label.render(panel(label.size()));
        const QColor gray(128, 128, 128);
        const QColor btnShadow = Framework::ColorToRGB(clBtnShadow);
        // Disabled plain text is drawn in gray with the button-shadow colour, and the normal text
        // colour never appears.
        QVERIFY(firstColumnOf(image, gray) >= 0);
        QVERIFY(firstColumnOf(image, btnShadow) >= 0);
        QCOMPARE(firstColumnOf(image, kText), -1);
        // A gradient text keeps its normal colours, also when disabled.
        label.setTextGradation(tg2Colors);
        image = label.render(panel(label.size()));
        QVERIFY(firstColumnOf(image, kText) >= 0);
        QCOMPARE(firstColumnOf(image, btnShadow), -1);
    }

    void rightAlignedGradientTextStartsAtTheLeft()
    {
        TShadowLabel label;
        makeProgramLabel(label, QStringLiteral("ab"), taRightJustify);
        label.setAutoSize(false);
        label.resize(80, 14);
        label.setTextGradation(tg2Colors);
        label.setTextGradationColor(QColor(0, 0, 255));
        const QImage image = label.render(panel(label.size()));
        QVERIFY(firstColumnOf(image, kText) < 10);   // the gradient text from the left edge
        QVERIFY(firstColumnOf(image, kSilver) > 40); // the shadow right-aligned
    }

    // The label is 21 high and the text 12: centring puts the top at (21-12)/2 = 4 rounded down,
    // and bottom puts it at 21-12 = 9.
    void layoutMovesTheText_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("top");
        QTest::newRow("tlTop") << int(tlTop) << 0;
        QTest::newRow("tlCenter") << int(tlCenter) << 4;
        QTest::newRow("tlBottom") << int(tlBottom) << 9;
    }
    void layoutMovesTheText()
    {
        QFETCH(int, layout);
        QFETCH(int, top);
        QCOMPARE(layoutRect(QRect(0, 0, 50, 21), TTextLayout(layout), 12).top(), top);
    }

    void autoSizeKeepsTheRightEdgeOfRightAlignedLabels()
    {
        QWidget parent;
        auto* label = new TShadowLabel(&parent);
        // The right edge is 8+100-1 = 107, and auto-size must shrink the width while keeping this
        // edge.
        label->setGeometry(8, 10, 100, 11);
        makeProgramLabel(*label, QString::fromUtf8("保存先-"), taRightJustify);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QCOMPARE(label->geometry().right(), 107);
        QVERIFY(label->width() < 100);
        // An empty caption is measured as one line.
        label->setCaption(QString());
        QVERIFY(label->height() > 0);
        QVERIFY(label->width() > 0);
        QCOMPARE(label->geometry().right(), 107);
        // An empty caption is shown as one blank and a lone "&" gets a blank added, so there is
        // always a line to measure.
        QCOMPARE(label->displayText(), QStringLiteral(" "));
        label->setCaption(QStringLiteral("&"));
        QCOMPARE(label->displayText(), QStringLiteral("& "));
    }

    void longCaptionsAndEllipsis()
    {
        TShadowLabel label;
        // A 5000-character caption in a 60-pixel label must still render.
        makeProgramLabel(label, QString(5000, QLatin1Char('x')));
        label.setAutoSize(false);
        label.resize(60, 12);
        label.setEllipsis(elEnd);
        QVERIFY(label.textFlags() & Framework::DT_END_ELLIPSIS);
        QVERIFY(!label.render(panel(label.size())).isNull());
        label.setEllipsis(elPath);
        QVERIFY(label.textFlags() & Framework::DT_PATH_ELLIPSIS);
        label.setWordWrap(true);
        label.setShowAccelChar(false);
        // With word wrap and no accelerator, exactly these four flags are set; the path ellipsis
        // replaces the end ellipsis instead of being added to it.
        QCOMPARE(label.textFlags(), unsigned(Framework::DT_EXPANDTABS | Framework::DT_WORDBREAK |
                                             Framework::DT_NOPREFIX | Framework::DT_PATH_ELLIPSIS));
    }

    void shadowSettingsReportChanges()
    {
        TShadow shadow;
        QSignalSpy changes(&shadow, &TShadow::OnChange);
        shadow.setColor(kSilver); // unchanged
        shadow.setOffsetLeft(1);
        // Setting the left offset to 1 causes no signal either, so 1 is already its value.
        QCOMPARE(changes.count(), 0);
        shadow.setOffsetTop(3);
        QCOMPARE(changes.count(), 1);
        TShadow other;
        other.setVisible(false);
        other.setColor(Qt::red);
        other.setOffsetLeft(-2);
        shadow.Assign(other);
        QCOMPARE(changes.count(), 2); // four values copied, one change
        QCOMPARE(shadow.OffsetLeft(), -2);
        QVERIFY(!shadow.Visible());

        TShadowLabel label;
        // The defaults: a white highlight offset one pixel left and a silver shadow.
        QCOMPARE(label.Highlight()->Color(), QColor(Qt::white));
        QCOMPARE(label.Highlight()->OffsetLeft(), -1);
        QCOMPARE(label.Shadow()->Color(), kSilver);
        label.setShadow(&other);
        QCOMPARE(label.Shadow()->Color(), QColor(Qt::red));
        // Passing nullptr leaves the shadow settings as they were.
        label.setShadow(nullptr); // nothing
        QCOMPARE(label.Shadow()->Color(), QColor(Qt::red));
    }
};

KAVETTA_TEST_MAIN(TestShadowLabel)
#include "test_shadow_label.moc"
