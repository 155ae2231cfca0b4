/*
 * Tests TDigitBar, a vertical number control with an up button, a track holding a value box, and a
 * down button. The pure DigitBarGeometry functions (layout, box height, click limits and the two
 * conversions between position and pixel) are checked first with worked numbers. Whole bars built
 * by makeProgramBar are then driven through setters, direct step calls, synthetic mouse and key
 * events and timer ticks, and their grabbed pixels are compared. Each timer tick is a direct
 * TimerExpired call, so no test waits on real time. FocusRow gives an active window with a widget
 * on each side of the bar so focus moves can be watched.
 */
#include "colors.h"
#include "digit_bar.h"
#include "fonts.h"
#include "test_main.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace DigitBarGeometry;

namespace {

// Every mode the bars under test run with: the repeat timer, arrow keys with wrapping, Enter
// moving to the next control, and clicks and drags in the track. Tests clear single bits from this
// set to check the bar without them.
constexpr TDigitBarModes kProgramModes = dbmBit(dbmAllowTimer) | dbmBit(dbmArrowKeys) | dbmBit(dbmArrowWrap) |
                                         dbmBit(dbmEnterNext) | dbmBit(dbmPosClick) | dbmBit(dbmPosMove);

// One of the main window's bars: 40 x 160, buttons 16 high, white box, 12-pixel font.
void makeProgramBar(TDigitBar& bar, int min, int max, int position)
{
    // Auto-size goes off first, so none of the setters below resizes the bar before setGeometry
    // fixes it at 40 x 160.
    bar.setAutoSize(false);
    // Max is set before min because a minimum above the current maximum is pulled down to it, as
    // settersClampAndFollow shows. Setting 512 first against the default maximum of 100 would
    // leave 100.
    bar.setMax(max);
    bar.setMin(min);
    // The position comes after both bounds, so it is clamped against the final range and not the
    // default one.
    bar.setPosition(position);
    bar.setModes(kProgramModes);
    bar.setBtnHeight(16);
    bar.setColor(Qt::white);
    bar.setFocusColor(QColor(255, 196, 255));
    bar.setFontColor(QColor(70, 70, 70));
    bar.setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 12));
    // 40 x 160 with 16-pixel buttons gives the track (0, 16, 40, 128) that the pixel positions in
    // the tests below rely on.
    bar.setGeometry(24, 8, 40, 160);
}

QImage picture(QWidget& widget)
{
    // Grabs the widget as it is drawn now and fixes the pixel format, so pixelColor comparisons do
    // not depend on the format grab returns.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor rgb(TColor color)
{
    // Turns a TColor constant into the QColor that painted pixels are compared with.
    return Framework::ColorToRGB(color);
}

// A window with an edit, a bar and another edit, to watch the focus move.
struct FocusRow
{
    // The member initialisers create the three widgets before this body runs. Adding them to the
    // layout on window makes window their parent, so they are deleted with it.
    FocusRow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(bar);
        layout->addWidget(after);
        makeProgramBar(*bar, 1, 60, 30);
        // Without a fixed size the layout would stretch the bar; 40 x 160 keeps the geometry the
        // other tests use.
        bar->setFixedSize(40, 160);
        window.show();
        window.activateWindow();
        // Marks the window active in the application as well, so keyboard focus can be given even
        // where the platform does not activate windows by itself.
        QApplication::setActiveWindow(&window);
        bar->setFocus();
    }
    QWidget window;
    QLineEdit* before = new QLineEdit;
    TDigitBar* bar = new TDigitBar;
    QLineEdit* after = new QLineEdit;
};

} // namespace

class TestDigitBar : public QObject
{
    Q_OBJECT
private slots:
    void newBarHasTheDeclaredValues()
    {
        TDigitBar bar;
        bar.setAutoSize(false);
        QCOMPARE(bar.BtnHeight(), 10);
        QCOMPARE(bar.Max(), 100);
        QCOMPARE(bar.Modes(), dbmBit(dbmAllowTimer) | dbmBit(dbmArrowKeys) | dbmBit(dbmPosMove));
        QCOMPARE(bar.BarColor(), clBtnFace);
        QCOMPARE(bar.BevelWidth(), 2);
        QCOMPARE(bar.Spacing(), 1);
        QCOMPARE(bar.FocusColor(), QColor(0, 255, 255));
        QCOMPARE(bar.Color(), rgb(clWindow));
        QCOMPARE(bar.focusPolicy(), Qt::StrongFocus);
        // Created without a window description, no timer runs until a press wants one.
        QVERIFY(!bar.repeatTimer());
    }

    void layoutAndValueBoxOfTheProgramBars()
    {
        // The up button takes the top 16 rows, the down button the bottom 16 (y 144 to 159), and
        // the track the 128 rows between them.
        const Layout parts = layout(QSize(40, 160), 16);
        QCOMPARE(parts.upButton, QRect(0, 0, 40, 16));
        QCOMPARE(parts.downButton, QRect(0, 144, 40, 16));
        QCOMPARE(parts.track, QRect(0, 16, 40, 128));
        // Text height 12: the box is 18 high with 110 pixels to travel.
        QCOMPARE(boxHeight(12, 2, 1), 18);
        // The offset is counted up from the bottom of the travel: (30 - 1) * 110 / 59 = 54.07,
        // truncated to 54.
        QCOMPARE(positionToClick(1, 60, 30, 110), 54);
        // The box top is the track top plus the travel left above the offset: 16 + (110 - 54) =
        // 72, and 18 rows down to 89.
        QCOMPARE(valueBox(parts.track, 18, 54), QRect(QPoint(0, 72), QPoint(39, 89)));
        QCOMPARE(valueBox(parts.track, 18, positionToClick(1, 60, 1, 110)).bottom(), 143); // touches the bottom
        QCOMPARE(valueBox(parts.track, 18, positionToClick(1, 60, 60, 110)).top(), 16);    // and the top
        // An empty range centres the box; a track too small for it puts it at the bottom.
        QCOMPARE(positionToClick(5, 5, 5, 110), -1);
        // An offset of -1 is placed at half the travel, 110 / 2 = 55.
        QCOMPARE(valueBox(parts.track, 18, -1), valueBox(parts.track, 18, 55));
        // In a 10-row track the box keeps its 18 rows and ends on the track's last row, y 25, so
        // its top is 8, above the track.
        QCOMPARE(valueBox(QRect(0, 16, 40, 10), 18, -1), QRect(0, 8, 40, 18));
    }

    void trackClicks_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expected");
        // The limits 25 and 135 are 110 rows apart; y 80 is 55 rows above the lower one, exactly
        // half way, so 1 + 59 / 2 = 30.5 rounds up to 31.
        QTest::newRow("half rounds up") << 80 << 31;
        // y 81 gives 1 + 54 * 59 / 110 = 29.96, which rounds to 30.
        QTest::newRow("just below") << 81 << 30;
        // Clicks above the upper limit are held at max, and clicks below the lower limit at min.
        QTest::newRow("above the upper limit") << 20 << 60;
        QTest::newRow("upper limit") << 25 << 60;
        QTest::newRow("lower limit") << 135 << 1;
        QTest::newRow("below the lower limit") << 140 << 1;
    }
    void trackClicks()
    {
        QFETCH(int, y);
        QFETCH(int, expected);
        // The limits are the range of the box centre: 16 + 18 / 2 = 25 at the top and 144 - 18 / 2
        // = 135 at the bottom. 18 is the box height for text height 12, bevel 2 and spacing 1.
        const ClickLimits limits = clickLimits(QRect(0, 16, 40, 128), 12, 2, 1);
        QCOMPARE(limits.upper, 25);
        QCOMPARE(limits.lower, 135);
        QCOMPARE(clickToPosition(y, limits, 1, 60), expected);
    }

    void clicksRoundHalvesAwayFromZero()
    {
        // -10..0 over 20 pixels: y 99 gives -4.5 and y 109 -9.5, both away from zero.
        QCOMPARE(clickToPosition(99, {90, 110}, -10, 0), -5);
        QCOMPARE(clickToPosition(109, {90, 110}, -10, 0), -10);
        QCOMPARE(clickToPosition(101, {90, 110}, 0, 10), 5);           // 4.5
        QCOMPARE(clickToPosition(100, {90, 110}, -1, 0), -1);          // -0.5 -> -1
        QCOMPARE(clickToPosition(50, {0, 0}, 0, 10), 0);               // an empty scale never divides
        // y 50 is half way, so the result is INT_MIN + (2^32 - 1) / 2 = -0.5, rounded away from
        // zero to -1. The width 2^32 - 1 must be carried without int overflow for this to hold.
        QCOMPARE(clickToPosition(50, {40, 60}, INT_MIN, INT_MAX), -1); // -0.5
    }

    void steps_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("expected");
        QTest::newRow("up") << false << 1 << 30 << true << 31;
        QTest::newRow("down") << false << 1 << 30 << false << 29;
        QTest::newRow("up stops at max") << false << 1 << 60 << true << 60;
        QTest::newRow("down stops at min") << false << 1 << 1 << false << 1;
        // With wrap on, a step from max goes round to min, and a step from min goes round to max.
        QTest::newRow("up wraps to min") << true << 1 << 60 << true << 1;
        QTest::newRow("down wraps to max") << true << 1 << 1 << false << 60;
        // 58 + 5 = 63 is past max, so the step stops at 60.
        QTest::newRow("increment lands on max") << false << 5 << 58 << true << 60;
        // Wrap is on, but 3 - 5 = -2 overshoots from inside the range, so the value lands on min 1
        // and does not wrap; only a step from the end itself wraps.
        QTest::newRow("increment lands on min") << true << 5 << 3 << false << 1;
        // 30 + INT_MAX does not fit an int; the result is held at max 60.
        QTest::newRow("huge increment") << false << INT_MAX << 30 << true << 60;
        // A negative increment steps the other way, held at the end.
        QTest::newRow("huge negative increment") << false << INT_MIN << 30 << false << 60;
    }
    void steps()
    {
        QFETCH(bool, wrap);
        QFETCH(int, increment);
        QFETCH(int, position);
        QFETCH(bool, up);
        QFETCH(int, expected);
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, position);
        // Clears only dbmArrowWrap for the rows without wrapping; the other program modes stay on.
        bar.setModes(wrap ? kProgramModes : kProgramModes & ~dbmBit(dbmArrowWrap));
        bar.setIncrement(increment);
        QSignalSpy changes(&bar, &TDigitBar::OnChange);
        QSignalSpy clicks(&bar, &TDigitBar::OnClick);
        up ? bar.DoUpClick() : bar.DoDownClick();
        QCOMPARE(bar.Position(), expected);
        // OnChange fires only when the position actually moves, so rows held at an end expect
        // none.
        QCOMPARE(changes.size(), expected == position ? 0 : 1);
        // OnClick comes whether or not the value moved.
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks[0][0].value<TBarClickType>(), up ? bctUp : bctDown);
    }

    void settersClampAndFollow()
    {
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        QSignalSpy changes(&bar, &TDigitBar::OnChange);
        // 0 and 61 lie outside 1..60 and are clamped. Each clamp still changes the stored value,
        // so two OnChange signals follow.
        bar.setPosition(0);
        QCOMPARE(bar.Position(), 1);
        bar.setPosition(61);
        QCOMPARE(bar.Position(), 60);
        QCOMPARE(changes.size(), 2);
        // Setting the value already held emits nothing.
        bar.setPosition(60);
        QCOMPARE(changes.size(), 2);
        // Lowering max below the position drags the position along to 40, with a third OnChange.
        bar.setMax(40);
        QCOMPARE(bar.Position(), 40);
        QCOMPARE(changes.size(), 3);
        // Crossing values are pulled to the other bound.
        bar.setMax(-5);
        QCOMPARE(bar.Max(), 1);
        QCOMPARE(bar.Position(), 1);
        bar.setMin(500);
        QCOMPARE(bar.Min(), 1);
        // Bevel width has a floor of 1, and spacing a floor of 0.
        bar.setBevelWidth(0);
        QCOMPARE(bar.BevelWidth(), 1);
        bar.setSpacing(-5);
        QCOMPARE(bar.Spacing(), 0);
        // An empty range: the buttons leave the value alone and the box sits in the middle.
        bar.DoUpClick();
        bar.DoDownClick();
        QCOMPARE(bar.Position(), 1);
        const QRect track = bar.layout().track;
        QVERIFY(qAbs(bar.valueBox().center().y() - track.center().y()) <= 1);
        // The collapsed range still draws a full 40 x 160 picture.
        QCOMPARE(picture(bar).size(), QSize(40, 160));
    }

    void thousandsAreGrouped()
    {
        // An English (US) default locale makes the group separator a comma. The C locale is put
        // back at the end so later tests format without grouping.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TDigitBar bar;
        makeProgramBar(bar, 512, 40000, 40000);
        QCOMPARE(bar.PositionToStr(ptsPosition), QStringLiteral("40000"));
        bar.setModes(kProgramModes | dbmBit(dbmThousands));
        QCOMPARE(bar.PositionToStr(ptsPosition), QStringLiteral("40,000"));
        // ptsMaxStr returns the longer of the two ends as text, and -1,000,000 is longer than
        // 40,000.
        bar.setMin(-1000000);
        QCOMPARE(bar.PositionToStr(ptsMaxStr), QStringLiteral("-1,000,000"));
        QLocale::setDefault(QLocale::c());
    }

    void autoSizeFitsTheLongerEnd()
    {
        TDigitBar bar;
        // Auto-size stays on here, so each setter below may resize the bar.
        bar.setFont(Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 12));
        bar.setMin(-1000);
        bar.setMax(50);
        const QFontMetrics metrics(bar.font());
        QCOMPARE(bar.PositionToStr(ptsMaxStr), QStringLiteral("-1000"));
        // The width is the wider end's text plus 6 pixels, which is twice the default bevel of 2
        // plus twice the default spacing of 1.
        QCOMPARE(bar.width(), metrics.horizontalAdvance(QStringLiteral("-1000")) + 6);
        QCOMPARE(bar.height(), 100); // taller than needed already: the height only grows
        bar.setBtnHeight(60);
        // With 60-pixel buttons the needed height (box height, which is text plus 6, and two
        // buttons of 60) passes 100, so the bar grows to it.
        QCOMPARE(bar.height(), metrics.height() + 6 + 120);
        // Off, the size stays as set.
        bar.setAutoSize(false);
        bar.resize(80, 30);
        QCOMPARE(bar.size(), QSize(80, 30));
    }

    void heldArrowRepeatsByTimerTicks()
    {
        TDigitBar bar;
        makeProgramBar(bar, 512, 40000, 2048);
        bar.show();
        QSignalSpy clicks(&bar, &TDigitBar::OnClick);
        // y 8 lies in the up button (rows 0 to 15). The press steps once at once and starts the
        // repeat timer with a 400 ms first delay.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 8));
        QCOMPARE(bar.Position(), 2049);
        QCOMPARE(bar.clickState(), bcsUp);
        QVERIFY(bar.repeatTimer()->isActive());
        QCOMPARE(bar.repeatTimer()->interval(), 400);
        // Each tick steps once; after the first tick the interval drops to 100 ms for the repeats.
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 2050);
        QCOMPARE(bar.repeatTimer()->interval(), 100);
        bar.TimerExpired();
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 2052);
        // One OnClick for the press and one for each of the three ticks.
        QCOMPARE(clicks.size(), 4);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 8));
        QVERIFY(!bar.repeatTimer()->isActive());
        QCOMPARE(bar.clickState(), bcsNone);
        // A stray tick after the release steps nothing, because the click state is back to none.
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 2052);

        // Down the same way; the pointer leaving ends it.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 150));
        // The press in the down button already took 2052 to 2051, and this tick gives 2050.
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 2050);
        QEvent leave(QEvent::Leave);
        // A leave event stops the timer, and later ticks change nothing.
        QCoreApplication::sendEvent(&bar, &leave);
        QVERIFY(!bar.repeatTimer()->isActive());
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 2050);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 150));
    }

    // The bar keeps the mouse while a button is held, so no leave event comes; moving out is a
    // leave all the same: no more steps, and coming back does not start them again. Moves within
    // the bar keep the repeat going.
    void repeatStopsWhenThePointerLeavesWhileHeld_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("moveTo");
        QTest::addColumn<bool>("left");
        // x 40, y -1, x -1 and y 160 are each one pixel outside the 40 x 160 bar.
        QTest::newRow("up arrow, out to the right") << QPoint(20, 8) << QPoint(40, 8) << true;
        QTest::newRow("up arrow, out over the top") << QPoint(20, 8) << QPoint(20, -1) << true;
        QTest::newRow("down arrow, out to the left") << QPoint(20, 150) << QPoint(-1, 150) << true;
        QTest::newRow("down arrow, out below") << QPoint(20, 150) << QPoint(20, 160) << true;
        // x 39 and y 159 are the bar's last column and last row, still inside, so the repeat
        // carries on.
        QTest::newRow("up arrow, to its right edge") << QPoint(20, 8) << QPoint(39, 8) << false;
        QTest::newRow("down arrow, to its bottom edge") << QPoint(20, 150) << QPoint(20, 159) << false;
    }

    void repeatStopsWhenThePointerLeavesWhileHeld()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, moveTo);
        QFETCH(bool, left);
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        bar.show();
        // Presses above the middle of the bar are on the up arrow and step +1; presses below it
        // step -1.
        const int step = press.y() < 80 ? 1 : -1;
        QTest::mousePress(&bar, Qt::LeftButton, {}, press);
        bar.TimerExpired();
        // The press and one tick make two steps from 30.
        QCOMPARE(bar.Position(), 30 + 2 * step);
        QTest::mouseMove(&bar, moveTo);
        bar.TimerExpired();
        bar.TimerExpired();
        if (!left) {
            QCOMPARE(bar.Position(), 30 + 4 * step);
            QTest::mouseRelease(&bar, Qt::LeftButton, {}, moveTo);
            return;
        }
        // After the pointer left, the two ticks added nothing and the held state was cleared.
        QCOMPARE(bar.Position(), 30 + 2 * step);
        QVERIFY(!bar.repeatTimer()->isActive());
        QCOMPARE(bar.clickState(), bcsNone);
        // Moving back over the arrow with the button still down does not restart the repeat.
        QTest::mouseMove(&bar, press);
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 30 + 2 * step);
        QCOMPARE(bar.clickState(), bcsNone);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, press);
        QCOMPARE(bar.Position(), 30 + 2 * step);
    }

    void otherPressesChangeNothing()
    {
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        bar.show();
        // A right click on the up arrow is not a step.
        QTest::mouseClick(&bar, Qt::RightButton, {}, QPoint(20, 8));
        QCOMPARE(bar.Position(), 30);
        // A press in the track starts the timer too, but its ticks step nothing.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 80));
        // y 80 is half way between the click limits 25 and 135, which rounds to 31, as in
        // trackClicks.
        QCOMPARE(bar.Position(), 31);
        QVERIFY(bar.repeatTimer()->isActive());
        bar.TimerExpired();
        QCOMPARE(bar.Position(), 31);
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 80));
        // Without dbmAllowTimer no timer is made.
        TDigitBar plain;
        makeProgramBar(plain, 1, 60, 30);
        plain.setModes(kProgramModes & ~dbmBit(dbmAllowTimer));
        plain.show();
        QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(20, 8));
        // The click still steps; only the repeat is missing.
        QCOMPARE(plain.Position(), 31);
        QVERIFY(!plain.repeatTimer());
    }

    void dragRunsThroughTheTrack()
    {
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        bar.show();
        QSignalSpy clicks(&bar, &TDigitBar::OnClick);
        // Read before the drag; the limits depend on geometry and font only.
        const ClickLimits limits = bar.clickLimits();
        // y 16 is above the upper click limit, so the value goes to max.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 16));
        QCOMPARE(bar.Position(), 60);
        QList<int> seen;
        for (int y = 17; y <= 144; ++y) {
            // Built by hand so that each move event reports the left button as still held in
            // buttons(), as during a real drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(20, y), bar.mapToGlobal(QPointF(20, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&bar, &move);
            seen.append(bar.Position());
        }
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 144));
        QCOMPARE(bar.Position(), 1);
        // Read backwards, the list must be ascending, so moving down the track never raises the
        // value.
        QVERIFY(std::is_sorted(seen.rbegin(), seen.rend()));
        // Each of the 128 moves inside the track raises OnClick, even when the value stays the
        // same.
        QCOMPARE(clicks.size(), 1 + 128);
        QCOMPARE(clicks[0][0].value<TBarClickType>(), bctPosition);
        QCOMPARE(clicks[1][0].value<TBarClickType>(), bctMove);
        // The middle of the box follows the pointer.
        QCOMPARE(limits.upper, 16 + QFontMetrics(bar.font()).height() / 2 + 3);
        bar.ClickToPosition(80, limits.upper, limits.lower);
        QVERIFY(qAbs(bar.valueBox().center().y() - 80) <= 1);
        // Outside the track, nothing.
        bar.DoPositionClick(20, 150, bctMove);
        bar.DoPositionClick(41, 80, bctMove);
        QCOMPARE(clicks.size(), 1 + 128);
    }

    void keyboardStepsAndMovesTheFocus()
    {
        FocusRow row;
        // The bar can take keyboard focus only once the window is active, so the test stops here
        // if the window never becomes active.
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        row.bar->setFocus();
        QVERIFY(row.bar->hasFocus());
        // Up steps on the press and keeps the up click state until the key is released.
        QTest::keyPress(row.bar, Qt::Key_Up);
        QCOMPARE(row.bar->Position(), 31);
        QCOMPARE(row.bar->clickState(), bcsUp);
        QTest::keyRelease(row.bar, Qt::Key_Up);
        QCOMPARE(row.bar->clickState(), bcsNone);
        QTest::keyClick(row.bar, Qt::Key_Down);
        QTest::keyClick(row.bar, Qt::Key_Down);
        QCOMPARE(row.bar->Position(), 29);

        QTest::keyClick(row.bar, Qt::Key_Return);
        QVERIFY(row.bar->hasFocus()); // moved only once the key is handled
        // The focus change is posted, so events must be processed before it takes effect.
        QCoreApplication::processEvents();
        QVERIFY(row.after->hasFocus());

        row.bar->setFocus();
        // Left moves the focus to the previous widget and Right to the next one, as Enter does.
        QTest::keyClick(row.bar, Qt::Key_Left);
        QCoreApplication::processEvents();
        QVERIFY(row.before->hasFocus());
        row.bar->setFocus();
        QTest::keyClick(row.bar, Qt::Key_Right);
        QCoreApplication::processEvents();
        QVERIFY(row.after->hasFocus());

        // Without dbmArrowKeys and dbmEnterNext the keys are not the bar's.
        row.bar->setModes(kProgramModes & ~dbmBit(dbmArrowKeys) & ~dbmBit(dbmEnterNext));
        row.bar->setFocus();
        QTest::keyClick(row.bar, Qt::Key_Up);
        QTest::keyClick(row.bar, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Up and Return were both ignored: the value stays 29 and the bar keeps the focus.
        QCOMPARE(row.bar->Position(), 29);
        QVERIFY(row.bar->hasFocus());
    }

    void framesAndArrowsByPixels()
    {
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        bar.show();
        const QColor face = rgb(clBtnFace);
        const QColor light = rgb(clBtnHighlight);
        const QColor dark = rgb(clBtnShadow);
        const QColor darkerDark(32, 32, 32);

        // The pixel checks below assume the 40 x 160 program bar at position 30 with nothing
        // pressed.
        QImage image = picture(bar);
        // Up button raised: light outer ring top and left, its right and bottom darkened.
        QCOMPARE(image.pixelColor(0, 0), light);
        QCOMPARE(image.pixelColor(1, 1), light);
        QCOMPARE(image.pixelColor(39, 5), darkerDark);
        QCOMPARE(image.pixelColor(5, 15), darkerDark);
        QCOMPARE(image.pixelColor(38, 5), dark); // inner ring keeps its dark
        QCOMPARE(image.pixelColor(3, 3), face);
        // The up arrow, centred: 9 x 6 at (15, 5); its tip at (19, 6), black on the face.
        QCOMPARE(image.pixelColor(19, 6), QColor(Qt::black));
        QCOMPARE(image.pixelColor(16, 9), QColor(Qt::black));
        QCOMPARE(image.pixelColor(15, 9), face);
        // The down arrow: (15, 149), widest row first.
        QCOMPARE(image.pixelColor(16, 150), QColor(Qt::black));
        QCOMPARE(image.pixelColor(19, 153), QColor(Qt::black));
        // Track edges: dark left, light right.
        QCOMPARE(image.pixelColor(0, 30), dark);
        QCOMPARE(image.pixelColor(39, 30), light);

        // Pressed: dark outside, the inner ring darkened all round.
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(20, 8));
        image = picture(bar);
        QCOMPARE(image.pixelColor(0, 0), dark);
        QCOMPARE(image.pixelColor(39, 0), light);
        QCOMPARE(image.pixelColor(1, 1), darkerDark);
        QCOMPARE(image.pixelColor(38, 14), QColor(127, 127, 127)); // darker light
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(20, 8));

        // Disabled arrows: OR with the inverted picture turns black into white.
        bar.setEnabled(false);
        image = picture(bar);
        QCOMPARE(image.pixelColor(19, 6), QColor(Qt::white));
        // The face pixels around the arrow keep their colour when the bar is disabled.
        QCOMPARE(image.pixelColor(15, 9), face);
    }

    void valueBoxSlidesAndTakesTheFocusColour()
    {
        FocusRow row;
        QVERIFY(QTest::qWaitForWindowActive(&row.window));
        TDigitBar& bar = *row.bar;
        const QRect box = bar.valueBox();
        // Frame 2, then the fill inside it.
        const QPoint inside = box.topLeft() + QPoint(3, 3);
        // The focus is moved away first so the box shows its normal white fill.
        row.after->setFocus();
        QImage image = picture(bar);
        QCOMPARE(image.pixelColor(box.topLeft()), rgb(clBtnShadow));
        QCOMPARE(image.pixelColor(inside), QColor(Qt::white));
        bar.setFocus();
        // Lets the repaint after the focus change run before the grab.
        QCoreApplication::processEvents();
        image = picture(bar);
        QCOMPARE(image.pixelColor(inside), QColor(255, 196, 255));
        // Up one: the box rises by about the travel per step.
        bar.setPosition(60);
        // At max the box sits against the top of the track.
        QCOMPARE(bar.valueBox().top(), 17);
        image = picture(bar);
        // (3, 20) lies inside the moved box and shows the focus fill.
        QCOMPARE(image.pixelColor(QPoint(3, 20)), QColor(255, 196, 255));
    }

    void oddSizesDrawWithoutFailing()
    {
        TDigitBar bar;
        makeProgramBar(bar, 1, 60, 30);
        bar.show();
        // Empty, tiny, shorter than two buttons and one pixel wide: steps, track clicks and
        // painting must all cope with each.
        for (QSize size : {QSize(0, 0), QSize(3, 3), QSize(40, 20), QSize(1, 300)}) {
            bar.resize(size);
            bar.DoUpClick();
            bar.DoPositionClick(0, size.height() / 2, bctPosition);
            if (!size.isEmpty())
                QCOMPARE(picture(bar).size(), size);
        }
        // A negative button height must still leave a bar that draws at 40 x 160.
        bar.setBtnHeight(-5);
        bar.resize(40, 160);
        QCOMPARE(picture(bar).size(), QSize(40, 160));
    }
};

KAVETTA_TEST_MAIN(TestDigitBar)
#include "test_digit_bar.moc"
