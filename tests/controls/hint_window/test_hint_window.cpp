/*
 * Tests the hint window against a hint component set up like the main window's and a small window
 * with two controls that carry tooltips. Instead of waiting for real timers, each test drives the
 * shared THints object by calling pointerOver, pauseElapsed and hideElapsed itself, then checks
 * timer state, geometry and rendered pixels. HintShapes is checked separately as plain geometry:
 * grown rectangles, outlines, shadow offsets and window regions. THints is one instance shared by
 * every test, so cleanup cancels any hint between tests.
 */
#include "fonts.h"
#include "hint_window.h"
#include "hints.h"
#include "test_main.h"

#include <QPainter>
#include <QScreen>
#include <QtTest>

#include <memory>

namespace {

// Colours compared against rendered pixels: khaki is the fill, gray the shadow, white the text and
// black the outline.
const QColor kKhaki(192, 192, 131);
const QColor kGray(128, 128, 128);
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// The main window's AppHint1.
std::unique_ptr<TAppHint> programAppHint()
{
    // Each test owns the component through the returned pointer. The last test shows that
    // destroying it leaves THints with no active component.
    auto appHint = std::make_unique<TAppHint>();
    appHint->setHintStyle(hsRoundRect);
    appHint->setBrush(QBrush(kKhaki, Qt::SolidPattern));
    appHint->setBGColor(Qt::black);
    appHint->setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 16, true));
    appHint->setFontColor(Qt::white);
    appHint->setShadowColor(kGray);
    appHint->setShadowVisible(true);
    // These three pauses are the intervals the tests expect: 500 on the pause timer, 2500 on the
    // hide timer, and 0 when the pointer moves on to the next control.
    appHint->setHintPause(500);
    appHint->setHintHidePause(2500);
    appHint->setHintShortPause(0);
    appHint->Loaded();
    return appHint;
}

// A window with two controls that carry hints.
struct HintedWindow
{
    // The window is moved before it is shown, so the global points from over() are fixed once the
    // window is exposed. The two controls span x 10–50 and 60–100, leaving the right half of the
    // window unhinted.
    HintedWindow()
    {
        window.resize(200, 100);
        first->setGeometry(10, 10, 40, 20);
        first->setToolTip(QString::fromUtf8(" 閉じる"));
        second->setGeometry(60, 10, 40, 20);
        second->setToolTip(QString::fromUtf8(" 最小化"));
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    // Point (5,5) lies inside any control bigger than 5×5, given in screen coordinates as
    // pointerOver expects.
    QPoint over(QWidget* control) const { return control->mapToGlobal(QPoint(5, 5)); }

    QWidget window;
    // The window parents both controls, so they are destroyed with it.
    QWidget* first = new QWidget(&window);
    QWidget* second = new QWidget(&window);
};

// Returns null when no hint window exists or when it is not a THintEx.
THintEx* shownHint()
{
    return qobject_cast<THintEx*>(THints::instance().hintWindow());
}

} // namespace

class TestHintWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test function, so a hint left showing cannot affect the next test through
    // the shared THints.
    void cleanup() { THints::instance().cancelHint(); }

    // grownBy is what adjustedRect adds for the style. The points are window-local and are tested
    // against the 60×30 shape.
    void styleShapes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QSize>("grownBy");
        QTest::addColumn<QList<QPoint>>("inside");
        QTest::addColumn<QList<QPoint>>("outside");
        // Shapes for a 60 x 30 rectangle after the style grew it.
        QTest::newRow("hsFukidashi") << int(hsFukidashi) << QSize(0, 9)
                                     << QList<QPoint>{{0, 9}, {59, 29}, {12, 5}, {59, 9}}
                                     << QList<QPoint>{{0, 0}, {5, 5}, {15, 5}, {60, 10}, {0, 30}};
        // Round corners: (0,0), (1,0) and (0,1) are cut away while (2,0), (1,1) and (0,2) stay in.
        // The bottom-right corner loses (59,29) and (58,29).
        QTest::newRow("hsRoundRect") << int(hsRoundRect) << QSize(0, 0)
                                     << QList<QPoint>{{2, 0}, {1, 1}, {0, 2}, {59, 15}, {57, 29}, {58, 28}}
                                     << QList<QPoint>{{0, 0}, {1, 0}, {0, 1}, {59, 29}, {58, 29}, {60, 15}, {30, 30}};
        // The line-string style grows the rectangle by 21 across and 12 down. Its shape excludes
        // the last column and the last row.
        QTest::newRow("hsLineString") << int(hsLineString) << QSize(21, 12) << QList<QPoint>{{1, 1}, {58, 28}}
                                      << QList<QPoint>{{0, 0}, {59, 28}, {1, 29}};
        // Owner draw gets an empty region, meaning no mask; the comparison with hsOwnerDraw checks
        // this.
        QTest::newRow("hsOwnerDraw") << int(hsOwnerDraw) << QSize(0, 0) << QList<QPoint>{} << QList<QPoint>{};
    }
    void styleShapes()
    {
        QFETCH(int, style);
        QFETCH(QSize, grownBy);
        QFETCH(QList<QPoint>, inside);
        QFETCH(QList<QPoint>, outside);
        // The start size is 60×30 minus the growth. For example, hsLineString starts at 39×18 and
        // must come out 60×30 at the same top-left.
        const QRect start(100, 200, 60 - grownBy.width(), 30 - grownBy.height());
        const QRect grown = HintShapes::adjustedRect(THintStyle(style), start);
        QCOMPARE(grown.topLeft(), start.topLeft());
        QCOMPARE(grown.size(), QSize(60, 30));
        const QRegion shape = HintShapes::windowShape(THintStyle(style), 60, 30);
        QCOMPARE(shape.isEmpty(), style == hsOwnerDraw);
        for (const QPoint& point : inside)
            QVERIFY2(shape.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
        for (const QPoint& point : outside)
            QVERIFY2(!shape.contains(point), qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    }

    void balloonOutlineAndOffsets()
    {
        // The balloon's tail runs from its tip at (14,0)/(13,0) down to row 9. The body then spans
        // rows 9–29, which matches hsFukidashi growing by 9 rows and placing its text 9 rows down.
        QCOMPARE(HintShapes::balloonOutline(60, 30),
                 (QList<QPoint>{{14, 0}, {9, 9}, {0, 9}, {0, 29}, {59, 29}, {59, 9}, {13, 9}, {13, 0}}));
        // The line-string shadow is four copies, each one pixel from (19,11). The round rectangle
        // uses one copy at (2,2).
        QCOMPARE(HintShapes::shadowOffsets(hsLineString), (QList<QPoint>{{19, 10}, {19, 12}, {18, 11}, {20, 11}}));
        QCOMPARE(HintShapes::textOffset(hsFukidashi), QPoint(3, 9));
        QCOMPARE(HintShapes::shadowOffsets(hsRoundRect), QList<QPoint>{QPoint(2, 2)});
    }

    void programHintIsARoundKhakiBoxLiftedEightPixels()
    {
        const auto appHint = programAppHint();
        HintedWindow hinted;
        THints& hints = THints::instance();
        const QPoint pointer = hinted.over(hinted.first);
        hints.pointerOver(hinted.first, pointer);
        QVERIFY(hints.pauseTimer().isActive());
        QCOMPARE(hints.pauseTimer().interval(), 500);
        // Calling pauseElapsed stands in for the 500 ms timer firing and shows the hint at once.
        hints.pauseElapsed();

        THintEx* hint = shownHint();
        QVERIFY(hint);
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->Text(), QString::fromUtf8(" 閉じる"));
        // The framework's rectangle: text plus 6 across and 2 down, 4 more rows below.
        const QRect hintRect = hint->HintRect();
        // The window sits 8 pixels above the default position. Its height is the hint rectangle
        // plus 4 rows, at the same width.
        QCOMPARE(hint->geometry().topLeft(), THints::defaultHintPos(pointer) - QPoint(0, 8));
        QCOMPARE(hint->height(), hintRect.height() + 4);
        QCOMPARE(hint->width(), hintRect.width());
        const int w = hintRect.width();
        const int h = hintRect.height();
        // The shape ends with the hint rectangle; the added rows lie outside it.
        QCOMPARE(hint->mask(), hint->WindowShape());
        // Row h is the first of the extra rows and lies outside the shape; row h−1 is the shape's
        // last row.
        QVERIFY(!hint->WindowShape().contains(QPoint(w / 2, h)));
        QVERIFY(hint->WindowShape().contains(QPoint(w / 2, h - 1)));

        const QImage image = hint->render();
        // The outline runs along the edge of the shape.
        for (const QPoint& edge : {QPoint(2, 0), QPoint(1, 1), QPoint(0, 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1),
                                   QPoint(w - 3, h - 1), QPoint(w - 2, h - 2)})
            QCOMPARE(image.pixelColor(edge), kBlack);
        // Just inside the bottom-right corner outline the fill shows.
        QCOMPARE(image.pixelColor(w - 3, h - 2), kKhaki);
        // The extra rows below the shape are painted with the fill, but the mask hides them on
        // screen.
        QCOMPARE(image.pixelColor(w / 2, h + 2), kKhaki); // filled, but cut away by the shape
        // White text over its gray shadow one pixel right and down.
        int white = 0;
        // The loop stops one short of each edge so that the pixel at (x+1, y+1) stays inside the
        // hint rectangle.
        for (int y = 0; y + 1 < h; ++y)
            for (int x = 0; x + 1 < w; ++x)
                if (image.pixelColor(x, y) == kWhite) {
                    ++white;
                    const QColor below = image.pixelColor(x + 1, y + 1);
                    // A text pixel's lower-right neighbour is either more text or the shadow drawn
                    // one pixel right and down.
                    QVERIFY(below == kWhite || below == kGray);
                }
        QVERIFY(white > 0);

        // It hides after the hide pause, and then nothing of ours keeps running.
        QVERIFY(hints.hideTimer().isActive());
        QCOMPARE(hints.hideTimer().interval(), 2500);
        // After hiding, neither timer is still running.
        hints.hideElapsed();
        QVERIFY(!hint->isVisible());
        QVERIFY(!hints.pauseTimer().isActive());
        QVERIFY(!hints.hideTimer().isActive());
    }

    // Moving inside the same control keeps the 500 ms pause. Once a hint has shown, the next
    // control uses the short pause of 0.
    void nextControlsHintFollowsWithoutDelay()
    {
        const auto appHint = programAppHint();
        HintedWindow hinted;
        THints& hints = THints::instance();
        hints.pointerOver(hinted.first, hinted.over(hinted.first));
        // Moving within the control does not restart the pause.
        hints.pointerOver(hinted.first, hinted.over(hinted.first) + QPoint(2, 0));
        QCOMPARE(hints.pauseTimer().interval(), 500);
        hints.pauseElapsed();
        hints.pointerOver(hinted.second, hinted.over(hinted.second));
        QVERIFY(hints.pauseTimer().isActive());
        QCOMPARE(hints.pauseTimer().interval(), 0);
        hints.pauseElapsed();
        QCOMPARE(shownHint()->Text(), QString::fromUtf8(" 最小化"));
        // Over no hinted control: nothing shows and nothing waits.
        hints.pointerOver(&hinted.window, hinted.window.mapToGlobal(QPoint(150, 80)));
        QVERIFY(!shownHint()->isVisible());
        QVERIFY(!hints.pauseTimer().isActive());
        QVERIFY(!hints.hideTimer().isActive());
    }

    // Settings flow both ways: setters on the component change what THints reports, and THints'
    // setter changes the component.
    void pausesAreTheApplications()
    {
        const auto appHint = programAppHint();
        appHint->setHintPause(700);
        appHint->setHintHidePause(900);
        appHint->setHintShortPause(30);
        QCOMPARE(THints::instance().HintPause(), 700);
        QCOMPARE(THints::instance().HintHidePause(), 900);
        QCOMPARE(THints::instance().HintShortPause(), 30);
        THints::instance().setHintPause(123);
        QCOMPARE(appHint->HintPause(), 123);
    }

    // The handler may edit the text, veto the hint through canShow, and read the position, which
    // already includes the 8-pixel lift. A vetoed hint shows nothing and starts no hide timer.
    void showHintHandlersSeeTheLiftAndMayForbid()
    {
        const auto appHint = programAppHint();
        HintedWindow hinted;
        QPoint seen;
        bool forbid = true;
        connect(appHint.get(), &TAppHint::OnShowHint, [&](QString& text, bool& canShow, THintInfo& info) {
            seen = info.HintPos;
            canShow = !forbid;
            text += QStringLiteral("!");
        });
        THints& hints = THints::instance();
        const QPoint pointer = hinted.over(hinted.first);
        hints.pointerOver(hinted.first, pointer);
        hints.pauseElapsed();
        QCOMPARE(seen, THints::defaultHintPos(pointer) - QPoint(0, 8));
        QVERIFY(!shownHint() || !shownHint()->isVisible());
        QVERIFY(!hints.hideTimer().isActive());
        forbid = false;
        hints.pointerOver(hinted.second, hinted.over(hinted.second));
        hints.pauseElapsed();
        QCOMPARE(shownHint()->Text(), QString::fromUtf8(" 最小化!"));
    }

    // 400 repeats of "word " make 2000 characters. They must wrap to at least three lines, and the
    // width must stay within the screen width plus the 6 added pixels.
    void longHintWrapsAndTheShapeFollows()
    {
        const auto appHint = programAppHint();
        HintedWindow hinted;
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("word ");
        hinted.first->setToolTip(text);
        THints& hints = THints::instance();
        hints.pointerOver(hinted.first, hinted.over(hinted.first));
        hints.pauseElapsed();
        THintEx* hint = shownHint();
        const int screenWidth = hinted.window.screen()->geometry().width();
        QVERIFY(hint->width() <= screenWidth + 6);
        const int lineHeight = QFontMetrics(appHint->Font()).height();
        QVERIFY(hint->HintRect().height() >= 3 * lineHeight);
        // The shape's height follows the wrapped rectangle, with the 4 extra rows still outside
        // it.
        QCOMPARE(hint->WindowShape().boundingRect().height(), hint->HintRect().height());
    }

    // Changing the style or the font destroys the current window, which the QPointer shows as
    // null. The next hint builds a new one.
    void styleAndFontChangesTakeEffectForTheNextHint()
    {
        const auto appHint = programAppHint();
        HintedWindow hinted;
        THints& hints = THints::instance();
        hints.pointerOver(hinted.first, hinted.over(hinted.first));
        hints.pauseElapsed();
        QPointer<THintWindow> before = hints.hintWindow();
        appHint->setHintStyle(hsFukidashi);
        QVERIFY(before.isNull()); // the window is rebuilt for the next hint
        hints.pointerOver(hinted.second, hinted.over(hinted.second));
        hints.pauseElapsed();
        THintEx* hint = shownHint();
        QCOMPARE(hint->OutlinePoints().first(), QPoint(14, 0));
        // A balloon's height is the text rectangle, plus the 9-row tail, plus the 4 extra rows.
        QCOMPARE(hint->height(), hint->CalcHintRect(10000, hint->Text()).height() + 9 + 4);
        before = hints.hintWindow();
        appHint->setFont(Framework::pixelFont(QStringLiteral("Tahoma"), 9));
        QVERIFY(before.isNull());
    }

    // With the shadow off, no gray pixel appears anywhere in the render.
    void shadowCanBeSwitchedOff()
    {
        const auto appHint = programAppHint();
        appHint->setShadowVisible(false);
        HintedWindow hinted;
        THints::instance().pointerOver(hinted.first, hinted.over(hinted.first));
        THints::instance().pauseElapsed();
        const QImage image = shownHint()->render();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY(image.pixelColor(x, y) != kGray);
    }

    // Owner draw has no mask. OnPaint receives a painter and the full window size, so the
    // handler's red fill reaches pixel (0,0).
    void ownerDrawAndNoActiveComponent()
    {
        auto appHint = programAppHint();
        appHint->setHintStyle(hsOwnerDraw);
        HintedWindow hinted;
        QSize painted;
        connect(appHint.get(), &TAppHint::OnPaint, [&](const QString&, QPainter* canvas, int w, int h) {
            painted = QSize(w, h);
            canvas->fillRect(0, 0, w, h, Qt::red);
        });
        THints::instance().pointerOver(hinted.first, hinted.over(hinted.first));
        THints::instance().pauseElapsed();
        THintEx* hint = shownHint();
        QVERIFY(hint->mask().isEmpty());
        QCOMPARE(hint->render().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(painted, hint->size());

        // With no component alive, the window erases and paints nothing, and the application's
        // hints go on without calling into the component that is gone.
        appHint.reset();
        QVERIFY(!TAppHint::ActiveAppHint());
        QCOMPARE(hint->render().pixelColor(3, 3), kBlack);
        THints::instance().pointerOver(hinted.second, hinted.over(hinted.second));
        THints::instance().pauseElapsed();
        QCOMPARE(shownHint()->geometry().topLeft(), THints::defaultHintPos(hinted.over(hinted.second)));
    }
};

KAVETTA_TEST_MAIN(TestHintWindow)
#include "test_hint_window.moc"
