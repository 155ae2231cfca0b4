/*
 * Tests TPCVFadeButton, a button whose face and frame fade on a timer between a start colour and a
 * hover colour, and the FadeSteps helpers it uses. ERGB's per-channel clamping and stop rule and
 * captionOrigin's centring are checked as pure functions. Buttons set up by makeProgramButton are
 * then driven by direct MouseMove, MouseLeave and Animate calls, so one Animate call is one timer
 * tick and nothing waits on real time. Later tests render or grab the button and compare pixels,
 * and use FocusWindow to check Tab order, key clicks and the dotted focus mark.
 */
#include "colors.h"
#include "fade_button.h"
#include "fade_steps.h"
#include "fonts.h"
#include "test_main.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Start and hover fill of the title-bar buttons; the hover colour lies above the start on every
// channel.
const TColor kTitleColor = 5876908; // (172, 172, 89)
const TColor kTitleDest = 8634560;  // (192, 192, 131)
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

// A TColor holds red in its lowest byte, green in the next byte and blue in the third; these three
// helpers each take out one channel.
int red(TColor c)
{
    return int(c & 0xff);
}
int green(TColor c)
{
    return int((c >> 8) & 0xff);
}
int blue(TColor c)
{
    return int((c >> 16) & 0xff);
}

// A button set as the program's windows set theirs; fading or switching at once.
void makeProgramButton(TPCVFadeButton& button, TColor color, TColor dest, bool fade, int borderHeight = 1)
{
    button.setColor(color);
    // DestColor takes a QColor while Color takes a TColor, hence the conversion.
    button.setDestColor(Framework::ColorToRGB(dest));
    // The frame fades from gray towards black, which is below the start on every channel.
    button.setBorderColor(QColor(128, 128, 128));
    button.setBorderDestColor(QColor(0, 0, 0));
    button.setCaptionOverColor(kYellow);
    button.setFadeOnOver(fade);
    button.setFadeOnLeave(fade);
    // Two units per channel per tick, with a tick every 12 ms.
    button.setStep(2);
    button.setSpeed(12);
    button.setBorderHeight(borderHeight);
    button.setFont(Framework::pixelFont(QStringLiteral("Tahoma"), 12, true));
    button.resize(20, 20);
}

// Ticks until the fade stops; the number of ticks it took.
int runFade(TPCVFadeButton& button, int limit = 1000)
{
    // The limit ends the loop even if the fade never stops; the count then equals the limit.
    int ticks = 0;
    while (button.FadeTimer().isActive() && ticks < limit) {
        button.Animate();
        ++ticks;
    }
    return ticks;
}

void press(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // On a release the button is no longer held, so buttons() is empty. For any other event type
    // the pressed button is both the trigger and the held button.
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    // Sent straight to the widget, so no real pointer position or window activation is needed.
    QApplication::sendEvent(&widget, &event);
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// A window as the program's: an edit and two buttons, active, the edit focused.
struct FocusWindow
{
    FocusWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(first);
        layout->addWidget(second);
        for (TPCVFadeButton* button : {first, second}) {
            button->setFixedSize(40, 20);
            button->setCaption(QStringLiteral("OK"));
        }
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
    }
    // The edit can take focus only once the window is active; the function returns false if either
    // step fails.
    bool activate()
    {
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        edit->setFocus();
        return edit->hasFocus();
    }
    void tab(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to whichever widget has focus now, so Qt's Tab handling moves the focus along the
        // chain edit, first, second.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit;
    TPCVFadeButton* first = new TPCVFadeButton;
    TPCVFadeButton* second = new TPCVFadeButton;
};

// The pixels where two pictures of one size differ.
QList<QPoint> differences(const QImage& a, const QImage& b)
{
    // Compares over a's size, so b must be at least as large as a.
    QList<QPoint> result;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                result << QPoint(x, y);
    return result;
}

bool onOutline(const QRect& rect, QPoint p)
{
    // True when p is inside the rectangle and on one of its four border lines.
    return rect.contains(p) &&
           (p.x() == rect.left() || p.x() == rect.right() || p.y() == rect.top() || p.y() == rect.bottom());
}

} // namespace

class TestFadeButton : public QObject
{
    Q_OBJECT
private slots:
    void channelStep_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<bool>("noStop");
        QTest::addColumn<uint>("low");
        QTest::addColumn<uint>("high");
        QTest::addColumn<uint>("expected");
        QTest::addColumn<bool>("stop");
        // Every channel lies between low (172, 172, 89) and high (192, 192, 131), so the colour
        // passes unchanged and the fade goes on.
        QTest::newRow("within, running") << 180 << 180 << 100 << true << false << uint(kTitleColor) << uint(kTitleDest)
                                         << uint(RGB(180, 180, 100)) << false;
        // Each channel below low is raised to it, and reaching low on the whole colour stops the
        // fade.
        QTest::newRow("raised to low") << 100 << 100 << 50 << true << false << uint(kTitleColor) << uint(kTitleDest)
                                       << uint(kTitleColor) << true;
        QTest::newRow("lowered to high") << 250 << 250 << 250 << true << false << uint(kTitleColor) << uint(kTitleDest)
                                         << uint(kTitleDest) << true;
        // Red and green at their top, blue not yet: blue decides the whole-colour test.
        QTest::newRow("two channels at high") << 192 << 192 << 129 << true << false << uint(kTitleColor)
                                              << uint(kTitleDest) << uint(RGB(192, 192, 129)) << false;
        // A low above the high: the high wins on every channel.
        QTest::newRow("low above high") << 130 << 130 << 130 << true << true << uint(clGray) << uint(clBlack)
                                        << uint(clBlack) << false;
        // With limit off, channels are only clamped to 0..255, so -5 becomes 0 and 300 becomes
        // 255; with noStop set, no stop is reported.
        QTest::newRow("no limit clamps") << -5 << 300 << 7 << false << true << 0u << 0u << uint(RGB(0, 255, 7))
                                         << false;
        // Only blue is below low, but blue weighs most: the whole colour is at or below low.
        QTest::newRow("whole colour below low") << 255 << 255 << 88 << false << false << uint(kTitleColor)
                                                << uint(kTitleDest) << uint(RGB(255, 255, 88)) << true;
    }
    void channelStep()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(bool, limit);
        QFETCH(bool, noStop);
        QFETCH(uint, low);
        QFETCH(uint, high);
        QFETCH(uint, expected);
        QFETCH(bool, stop);
        // Returns the limited colour and whether the fade should stop. As the row comments say,
        // blue decides the whole-colour test: (192, 192, 129) does not count as at high while its
        // blue is under 131.
        const FadeSteps::ChannelStep step = FadeSteps::ERGB(r, g, b, limit, noStop, low, high);
        QCOMPARE(step.color, TColor(expected));
        QCOMPARE(step.stop, stop);
    }

    void titleBarHoverAndLeaveTake21Ticks()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        // A move over the button starts the hover fade and switches the caption to the over colour
        // at once.
        button.MouseMove(Qt::NoModifier, 5, 5);
        QVERIFY(button.FadeTimer().isActive());
        QCOMPARE(button.FadeTimer().interval(), 12);
        QCOMPARE(button.CaptionColor(), kYellow);

        QList<TColor> faces;
        QList<TColor> frames;
        // Each Animate call is one tick; the cap of 100 ends the loop if the fade never stops.
        while (button.FadeTimer().isActive() && faces.size() < 100) {
            button.Animate();
            faces << button.FaceColor();
            frames << button.FrameColor();
        }
        // Blue has the longest way, 89 to 131 in steps of 2, which takes 21 ticks. Red and green
        // go from 172 to 192, arrive after 10 ticks and are held there.
        QCOMPARE(faces.size(), 21);
        // After 9 ticks red is 172 + 18 = 190, and tick 10 reaches 192.
        QCOMPARE(red(faces[8]), 190);
        QCOMPARE(red(faces[9]), 192); // tick 10
        QCOMPARE(green(faces[9]), 192);
        // Blue after 10 ticks is 89 + 20 = 109.
        QCOMPARE(blue(faces[9]), 109);
        QCOMPARE(red(faces[20]), 192); // tick 21
        QCOMPARE(blue(faces[19]), 129);
        QCOMPARE(faces[20], kTitleDest);
        // The frame's destination lies below its start on every channel: black from tick 1.
        for (TColor frame : frames)
            QCOMPARE(frame, clBlack);

        // Leave restores the caption colour and reverses the fade, which takes the same 21 ticks
        // back down.
        button.MouseLeave();
        QCOMPARE(button.CaptionColor(), kWhite);
        QCOMPARE(button.FadeDelta(), -2);
        QCOMPARE(runFade(button), 21);
        QCOMPARE(button.FaceColor(), kTitleColor);
        QCOMPARE(button.FrameColor(), clBlack); // the fade back keeps it black
    }

    void leaveDuringHoverFadeRunsBackFromTheColourReached()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.MouseMove(Qt::NoModifier, 5, 5);
        for (int i = 0; i < 5; ++i)
            button.Animate();
        // Five ticks give 172 + 10 = 182 and 89 + 10 = 99.
        QCOMPARE(button.FaceColor(), RGB(182, 182, 99));
        button.MouseLeave();
        // Coming back during the fade back does not reverse it.
        button.MouseMove(Qt::NoModifier, 6, 6);
        QCOMPARE(button.FadeDelta(), -2);
        // The way back from (182, 182, 99) to the start takes five ticks of -2.
        QCOMPARE(runFade(button), 5);
        QCOMPARE(button.FaceColor(), kTitleColor);
        // The next move after it stopped starts a new hover fade.
        button.MouseMove(Qt::NoModifier, 6, 6);
        QCOMPARE(button.FadeDelta(), 2);
        QVERIFY(button.FadeTimer().isActive());
    }

    void fadeStopsAtItsFirstTick_data()
    {
        QTest::addColumn<uint>("color");
        QTest::addColumn<uint>("dest");
        QTest::addColumn<int>("step");
        // The progress window's cancel button: fill and destination are one colour.
        QTest::newRow("Color equals DestColor") << uint(kTitleDest) << uint(kTitleDest) << 2;
        // With step 0 the first tick changes no channel, so the fade stops there.
        QTest::newRow("Step 0") << uint(kTitleColor) << uint(kTitleDest) << 0;
    }
    void fadeStopsAtItsFirstTick()
    {
        QFETCH(uint, color);
        QFETCH(uint, dest);
        QFETCH(int, step);
        TPCVFadeButton button;
        makeProgramButton(button, color, dest, true);
        // Set after makeProgramButton, which sets the step to 2.
        button.setStep(step);
        button.MouseMove(Qt::NoModifier, 5, 5);
        QVERIFY(button.FadeTimer().isActive());
        button.Animate();
        QVERIFY(!button.FadeTimer().isActive());
        QCOMPARE(button.FaceColor(), TColor(color));
        QCOMPARE(button.FrameColor(), clBlack); // the frame changes at that tick, whatever the step
    }

    void fadeThatCannotMoveStops()
    {
        // Step set to 0 during a hover fade: the fade back from the middle would tick for ever
        // without a change; it stops at its first idle tick and the colours stay.
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.MouseMove(Qt::NoModifier, 5, 5);
        // Three ticks reach 172 + 6 = 178 and 89 + 6 = 95.
        for (int i = 0; i < 3; ++i)
            button.Animate();
        button.setStep(0);
        button.MouseLeave();
        QVERIFY(button.FadeTimer().isActive());
        button.Animate();
        QVERIFY(!button.FadeTimer().isActive());
        QCOMPARE(button.FaceColor(), RGB(178, 178, 95));
        QCOMPARE(button.FrameColor(), clBlack);
    }

    void speedZeroNeverTicks()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.setSpeed(0);
        button.MouseMove(Qt::NoModifier, 5, 5);
        QVERIFY(!button.FadeTimer().isActive());
        // Speed 0 starts no timer, so the face stays at its start colour.
        QCOMPARE(button.FaceColor(), kTitleColor);
        QCOMPARE(button.CaptionColor(), kYellow); // the caption still changes
        // Set to 0 during a fade, it stops the ticks there.
        button.setSpeed(12);
        // Leave followed by a move starts a fresh hover fade at speed 12.
        button.MouseLeave();
        button.MouseMove(Qt::NoModifier, 5, 5);
        QVERIFY(button.FadeTimer().isActive());
        button.setSpeed(0);
        QVERIFY(!button.FadeTimer().isActive());
    }

    void switchingAtOnceAndTheCaptionMemory()
    {
        // The "Del" button: no fading, colours switch at every move and back at the leave.
        TPCVFadeButton button;
        makeProgramButton(button, kTitleDest, clSilver, false);
        button.MouseMove(Qt::NoModifier, 1, 1);
        QVERIFY(!button.FadeTimer().isActive());
        // Without fading, the face, frame and caption all switch at the move itself.
        QCOMPARE(button.FaceColor(), clSilver);
        QCOMPARE(button.FrameColor(), clBlack);
        QCOMPARE(button.CaptionColor(), kYellow);
        button.MouseLeave();
        QCOMPARE(button.FaceColor(), kTitleDest);
        // The frame goes back to the border colour, gray.
        QCOMPARE(button.FrameColor(), clGray);
        QCOMPARE(button.CaptionColor(), kWhite);

        // The remembered colour is never cleared: a caption colour set later is replaced by it
        // at the next leave.
        button.setCaptionColor(Qt::red);
        button.MouseLeave();
        QCOMPARE(button.CaptionColor(), kWhite);
    }

    void disabledButtonTakesNoMoveNoClickButItsLeave()
    {
        QWidget window;
        auto* button = new TPCVFadeButton(&window);
        // Fading is off and the frame is 2 pixels. The button is a child so that it is shown in a
        // real window.
        makeProgramButton(*button, kTitleDest, kTitleDest, false, 2);
        button->resize(172, 40);
        button->setEnabled(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(button, &TPCVFadeButton::clicked);

        // A plain move with no button held, sent straight to the disabled button.
        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        // Neither the hover caption colour nor the hover frame colour appears.
        QCOMPARE(button->CaptionColor(), kWhite);
        QCOMPARE(button->FrameColor(), clGray);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 0);

        // A leave still resets the colours; a caption that never saw a hover keeps its colour.
        QSignalSpy leaves(button, &TPCVFadeButton::onMouseLeave);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QCOMPARE(leaves.count(), 1);
        QCOMPARE(button->CaptionColor(), kWhite);
        QCOMPARE(button->FaceColor(), kTitleDest);
    }

    void clicksAreRaisedAtAReleaseInside()
    {
        TPCVFadeButton button;
        button.resize(40, 20);
        QSignalSpy clicks(&button, &TPCVFadeButton::clicked);
        // x 45 is past the 40-pixel width, so a press inside released outside gives no click.
        press(button, QEvent::MouseButtonPress, {5, 5});
        press(button, QEvent::MouseButtonRelease, {45, 5}); // released outside
        QCOMPARE(clicks.count(), 0);
        // Right-button presses and releases never click.
        press(button, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
        press(button, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
        QCOMPARE(clicks.count(), 0);
        // A double click: press, release, double-click press, release gives one click.
        press(button, QEvent::MouseButtonPress, {5, 5});
        press(button, QEvent::MouseButtonRelease, {5, 5});
        press(button, QEvent::MouseButtonDblClick, {5, 5});
        press(button, QEvent::MouseButtonRelease, {5, 5});
        // The double-click press does not start a second click, so the release after it adds
        // nothing.
        QCOMPARE(clicks.count(), 1);
    }

    void setterRules()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.MouseMove(Qt::NoModifier, 5, 5);
        button.Animate();
        // One tick has moved the face off its start colour.
        QVERIFY(button.FaceColor() != kTitleColor);
        button.setColor(kTitleColor); // unchanged value still resets what is shown
        QCOMPARE(button.FaceColor(), kTitleColor);
        // The frame stays black, as it has been since the first tick.
        QCOMPARE(button.FrameColor(), clBlack);
        button.setBorderColor(QColor(128, 128, 128)); // unchanged: nothing
        QCOMPARE(button.FrameColor(), clBlack);
        // A new border colour is shown at once.
        button.setBorderColor(QColor(1, 2, 3));
        QCOMPARE(button.FrameColor(), RGB(1, 2, 3));
        button.setSpeed(40);
        // The speed is the timer interval in milliseconds.
        QCOMPARE(button.FadeTimer().interval(), 40);
    }

    void paintFillsFramesAndCentresTheCaption_data()
    {
        QTest::addColumn<int>("borderHeight");
        QTest::addColumn<bool>("showBorder");
        // Frame columns from the left edge and from the right edge.
        QTest::addColumn<int>("leftFrame");
        QTest::addColumn<int>("rightFrame");
        // The counts are frame columns at row 10, counted from each edge; the first column inside
        // them must be face.
        QTest::newRow("1-pixel frame") << 1 << true << 1 << 1;
        // The wider pen is centred on the edge: half of it lies outside the button.
        QTest::newRow("2-pixel frame") << 2 << true << 1 << 2;
        QTest::newRow("3-pixel frame") << 3 << true << 2 << 2;
        QTest::newRow("no frame") << 1 << false << 0 << 0;
    }
    void paintFillsFramesAndCentresTheCaption()
    {
        QFETCH(int, borderHeight);
        QFETCH(bool, showBorder);
        QFETCH(int, leftFrame);
        QFETCH(int, rightFrame);
        TPCVFadeButton button;
        makeProgramButton(button, kTitleDest, kTitleDest, false, borderHeight);
        button.setShowBorder(showBorder);
        button.resize(30, 20);
        // render() draws into an image the size of the button.
        const QImage image = button.render();
        const QColor gray(128, 128, 128);
        const QColor face = Framework::ColorToRGB(kTitleDest);
        for (int x = 0; x < leftFrame; ++x)
            QCOMPARE(pixel(image, x, 10), gray);
        QCOMPARE(pixel(image, leftFrame, 10), face);
        for (int x = 30 - rightFrame; x < 30; ++x)
            QCOMPARE(pixel(image, x, 10), gray);
        if (!showBorder) // the null pen leaves the last column and row to the bitmap
            QCOMPARE(pixel(image, 29, 10), QColor(Qt::black));
        else
            QCOMPARE(pixel(image, 29 - rightFrame, 10), face);
    }

    void captionPlacement_data()
    {
        QTest::addColumn<QSize>("button");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<QPoint>("origin");
        // The spare space is halved, with the half pixel going right and down: (40 - 21) / 2 = 9.5
        // gives 10, and (20 - 15) / 2 = 2.5 gives 3.
        QTest::newRow("centred") << QSize(40, 20) << QSize(21, 15) << QPoint(10, 3);
        // A caption wider than the button gets a negative x: (20 - 31) / 2 = -5.5 gives -5.
        QTest::newRow("wider than the button") << QSize(20, 20) << QSize(31, 15) << QPoint(-5, 3);
        // An empty caption keeps the font's height: x is (20 - 0) / 2 = 10, and y is (18 - 15) / 2
        // = 1.5, which gives 2.
        QTest::newRow("empty caption") << QSize(20, 18) << QSize(0, 15) << QPoint(10, 2);
    }
    void captionPlacement()
    {
        QFETCH(QSize, button);
        QFETCH(QSize, text);
        QFETCH(QPoint, origin);
        QCOMPARE(FadeSteps::captionOrigin(button, text), origin);
    }

    void captionIsCutAtBothEdgesOnItsFaceBackground()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        // 200 W's are far wider than the 20-pixel button, so the caption is cut on both sides.
        button.setCaption(QString(200, QLatin1Char('W')));
        const QImage image = button.render(); // a very long caption draws without failing
        QCOMPARE(image.size(), QSize(20, 20));
        // The caption's opaque background is the face colour: no pixel other than face, frame
        // or caption colour appears.
        const QSet<QRgb> allowed{QColor(172, 172, 89).rgb(), QColor(128, 128, 128).rgb(), kWhite.rgb()};
        // Rows and columns 1 to 18 leave out the outermost ring of the 20 x 20 image.
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x < 19; ++x)
                QVERIFY2(allowed.contains(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        bool ink = false;
        // Some white caption ink must show on row 10, the middle row.
        for (int x = 1; x < 19; ++x)
            ink = ink || image.pixelColor(x, 10) == kWhite;
        QVERIFY(ink);
    }

    void tabReachesTheButtonAndAClickLeavesTheFocus()
    {
        FocusWindow w;
        QVERIFY(w.activate());
        // Tab from the edit goes to the first button and again to the second; Shift+Tab comes
        // back.
        w.tab();
        QCOMPARE(QApplication::focusWidget(), w.first);
        w.tab();
        QCOMPARE(QApplication::focusWidget(), w.second);
        w.tab(Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), w.first);

        // A number typed and not yet confirmed stays in its edit, which keeps the focus.
        w.edit->setFocus();
        // Two digits are typed but not confirmed.
        QTest::keyClicks(w.edit, QStringLiteral("34"));
        QSignalSpy clicks(w.second, &TPCVFadeButton::clicked);
        QTest::mouseClick(w.second, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(clicks.count(), 1);
        // The click raises clicked but does not take the focus from the edit, so the typed text is
        // kept.
        QCOMPARE(QApplication::focusWidget(), w.edit);
        QCOMPARE(w.edit->text(), QStringLiteral("34"));
    }

    void keysClickTheButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("clicks");
        // Whether the key stays with the button rather than going on to the window.
        QTest::addColumn<bool>("taken");
        QTest::newRow("Space") << int(Qt::Key_Space) << false << true << 1 << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << false << true << 1 << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << true << 1 << true;
        // A press flagged autoRepeat, as from a key held down, gives no click.
        QTest::newRow("Space held down") << int(Qt::Key_Space) << true << true << 0 << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << false << true << 0 << false;
        QTest::newRow("Space, disabled") << int(Qt::Key_Space) << false << false << 0 << false;
        QTest::newRow("Return, disabled") << int(Qt::Key_Return) << false << false << 0 << false;
    }
    void keysClickTheButton()
    {
        QFETCH(int, key);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, enabled);
        QFETCH(int, clicks);
        QFETCH(bool, taken);
        FocusWindow w;
        QVERIFY(w.activate());
        w.tab();
        QCOMPARE(QApplication::focusWidget(), w.first);
        w.first->setEnabled(enabled);
        QSignalSpy spy(w.first, &TPCVFadeButton::clicked);
        // Space carries its text as real key events do; the other keys send none.
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent pressed(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        // Press and release are sent straight to the button, and any click comes from the pair.
        QApplication::sendEvent(w.first, &pressed);
        QKeyEvent released(QEvent::KeyRelease, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(w.first, &released);
        QCOMPARE(spy.count(), clicks);
        // Acceptance is compared only for enabled buttons.
        if (enabled)
            QCOMPARE(pressed.isAccepted(), taken);
    }

    void focusMarkFollowsTheWayTheFocusCame_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("mark");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason) << true;
        QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason) << true;
        QTest::newRow("setFocus") << int(Qt::OtherFocusReason) << false;
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << false;
        // Coming back to a window or from a popup shows no mark that was not there before.
        QTest::newRow("window activated") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("popup closed") << int(Qt::PopupFocusReason) << false;
    }
    void focusMarkFollowsTheWayTheFocusCame()
    {
        QFETCH(int, reason);
        QFETCH(bool, mark);
        FocusWindow w;
        QVERIFY(w.activate());
        // The unfocused picture to compare against.
        const QImage plain = w.first->render();
        w.first->setFocus(Qt::FocusReason(reason));
        QVERIFY(w.first->hasFocus());
        QCOMPARE(w.first->showsFocusMark(), mark);
        const QImage focused = w.first->render();
        // A mark consists of dots in the caption colour on the rectangle inset 3 pixels from each
        // side of the 40 x 20 button, (3, 3) to (36, 16).
        if (mark)
            verifyMark(plain, focused, QRect(QPoint(3, 3), QPoint(36, 16)), kWhite);
        else
            QCOMPARE(focused, plain);
        // The screen shows what render() draws.
        QCOMPARE(w.first->grab().toImage().convertToFormat(QImage::Format_RGB32), focused);

        // Moving the focus elsewhere removes the mark and restores the plain picture.
        w.edit->setFocus();
        QVERIFY(!w.first->showsFocusMark());
        QCOMPARE(w.first->render(), plain);
    }

    void focusMarkLiesInsideTheFrame_data()
    {
        QTest::addColumn<int>("borderHeight");
        QTest::addColumn<bool>("showBorder");
        QTest::addColumn<QRect>("outline");
        // Two pixels of face between the frame's inner edge and the mark, on every side.
        QTest::newRow("1-pixel frame") << 1 << true << QRect(QPoint(3, 3), QPoint(36, 16));
        QTest::newRow("2-pixel frame") << 2 << true << QRect(QPoint(4, 4), QPoint(35, 15));
        QTest::newRow("3-pixel frame") << 3 << true << QRect(QPoint(4, 4), QPoint(35, 15));
        // Without a frame the mark lies 2 pixels from each edge.
        QTest::newRow("no frame") << 1 << false << QRect(QPoint(2, 2), QPoint(37, 17));
    }
    void focusMarkLiesInsideTheFrame()
    {
        QFETCH(int, borderHeight);
        QFETCH(bool, showBorder);
        QFETCH(QRect, outline);
        FocusWindow w;
        w.first->setBorderHeight(borderHeight);
        w.first->setShowBorder(showBorder);
        // The mark takes the caption's colour as it is now, here the hover colour.
        w.first->setCaptionOverColor(kYellow);
        // Fading is off, so the move switches the caption to yellow at once and no tick is needed.
        w.first->setFadeOnOver(false);
        w.first->MouseMove(Qt::NoModifier, 5, 5);
        // Activation focuses the edit, so the plain picture has no mark.
        QVERIFY(w.activate());
        const QImage plain = w.first->render();
        // Tab gives the button the focus with a reason that shows the mark.
        w.tab();
        QVERIFY(w.first->showsFocusMark());
        verifyMark(plain, w.first->render(), outline, kYellow);
    }

    void focusMarkComesBackWithTheFocus_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<bool>("mark");
        // Only focus first given by Tab brings the mark back when the other window or the popup
        // hands the focus back.
        QTest::newRow("by Tab, another window") << int(Qt::TabFocusReason) << false << true;
        QTest::newRow("by Tab, a popup menu") << int(Qt::TabFocusReason) << true << true;
        QTest::newRow("by setFocus, another window") << int(Qt::OtherFocusReason) << false << false;
        QTest::newRow("by setFocus, a popup menu") << int(Qt::OtherFocusReason) << true << false;
    }
    void focusMarkComesBackWithTheFocus()
    {
        QFETCH(int, reason);
        QFETCH(bool, popup);
        QFETCH(bool, mark);
        FocusWindow w;
        QVERIFY(w.activate());
        // How the button first got the focus decides whether the mark comes back with it.
        w.first->setFocus(Qt::FocusReason(reason));
        // The picture that must be drawn again once the focus returns.
        const QImage before = w.first->render();

        QWidget other;
        QMenu menu;
        menu.addAction(QStringLiteral("Item"));
        if (popup) {
            menu.popup(w.window.mapToGlobal(QPoint(5, 5)));
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
        } else {
            other.show();
            QApplication::setActiveWindow(&other);
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        // Away, no mark is shown.
        QVERIFY(!w.first->showsFocusMark());

        if (popup) {
            menu.close();
        } else {
            // Reactivating the window gives the focus back to the button that had it.
            QApplication::setActiveWindow(&w.window);
            QVERIFY(QTest::qWaitForWindowActive(&w.window));
        }
        QCOMPARE(QApplication::focusWidget(), w.first);
        QCOMPARE(w.first->showsFocusMark(), mark);
        // The returning focus draws exactly what was shown before leaving.
        QCOMPARE(w.first->render(), before);
    }

private:
    // Where `marked` differs from `plain`, it shows dots of `colour` on every side of `outline`
    // and nowhere else.
    static void verifyMark(const QImage& plain, const QImage& marked, const QRect& outline, const QColor& colour)
    {
        // Every changed pixel must lie on the outline and have the given colour.
        const QList<QPoint> changed = differences(plain, marked);
        QVERIFY(!changed.isEmpty());
        QRect reached;
        for (const QPoint& p : changed) {
            QVERIFY2(onOutline(outline, p), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
            QCOMPARE(marked.pixelColor(p), colour);
            // Grows a rectangle over the changed pixels to see which sides the dots reach.
            reached |= QRect(p, QSize(1, 1));
        }
        // Dots reach every side; gaps between them keep the line dotted.
        QCOMPARE(reached.left(), outline.left());
        QCOMPARE(reached.top(), outline.top());
        // Right and bottom may fall up to 2 pixels short, where the dot pattern ends in a gap.
        QVERIFY(reached.right() >= outline.right() - 2);
        QVERIFY(reached.bottom() >= outline.bottom() - 2);
        // Pixels on the outline, with no corner counted twice. For the 34 x 14 outline of a
        // 1-pixel frame this is 2 * 48 - 4 = 92.
        const int perimeter = 2 * (outline.width() + outline.height()) - 4;
        // Between a fifth and two thirds of those pixels may change; fewer would not form a line,
        // and more would make it solid.
        QVERIFY(changed.size() < perimeter * 2 / 3);
        QVERIFY(changed.size() > perimeter / 5);
    }
};

KAVETTA_TEST_MAIN(TestFadeButton)
#include "test_fade_button.moc"
