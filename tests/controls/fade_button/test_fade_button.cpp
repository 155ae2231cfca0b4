#include "colors.h"
#include "fade_button.h"
#include "fade_steps.h"
#include "fonts.h"
#include "test_main.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

const TColor kTitleColor = 5876908; // (172, 172, 89)
const TColor kTitleDest = 8634560;  // (192, 192, 131)
const QColor kYellow(255, 255, 0);
const QColor kWhite(255, 255, 255);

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
    button.setDestColor(Framework::ColorToRGB(dest));
    button.setBorderColor(QColor(128, 128, 128));
    button.setBorderDestColor(QColor(0, 0, 0));
    button.setCaptionOverColor(kYellow);
    button.setFadeOnOver(fade);
    button.setFadeOnLeave(fade);
    button.setStep(2);
    button.setSpeed(12);
    button.setBorderHeight(borderHeight);
    button.setFont(Framework::pixelFont(QStringLiteral("Tahoma"), 12, true));
    button.resize(20, 20);
}

// Ticks until the fade stops; the number of ticks it took.
int runFade(TPCVFadeButton& button, int limit = 1000)
{
    int ticks = 0;
    while (button.FadeTimer().isActive() && ticks < limit) {
        button.Animate();
        ++ticks;
    }
    return ticks;
}

void press(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, at, widget.mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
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
        QTest::newRow("within, running") << 180 << 180 << 100 << true << false << uint(kTitleColor) << uint(kTitleDest)
                                         << uint(RGB(180, 180, 100)) << false;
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
        const FadeSteps::ChannelStep step = FadeSteps::ERGB(r, g, b, limit, noStop, low, high);
        QCOMPARE(step.color, TColor(expected));
        QCOMPARE(step.stop, stop);
    }

    void titleBarHoverAndLeaveTake21Ticks()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.MouseMove(Qt::NoModifier, 5, 5);
        QVERIFY(button.FadeTimer().isActive());
        QCOMPARE(button.FadeTimer().interval(), 12);
        QCOMPARE(button.CaptionColor(), kYellow);

        QList<TColor> faces;
        QList<TColor> frames;
        while (button.FadeTimer().isActive() && faces.size() < 100) {
            button.Animate();
            faces << button.FaceColor();
            frames << button.FrameColor();
        }
        QCOMPARE(faces.size(), 21);
        QCOMPARE(red(faces[8]), 190);
        QCOMPARE(red(faces[9]), 192); // tick 10
        QCOMPARE(green(faces[9]), 192);
        QCOMPARE(blue(faces[9]), 109);
        QCOMPARE(red(faces[20]), 192); // tick 21
        QCOMPARE(blue(faces[19]), 129);
        QCOMPARE(faces[20], kTitleDest);
        // The frame's destination lies below its start on every channel: black from tick 1.
        for (TColor frame : frames)
            QCOMPARE(frame, clBlack);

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
        QCOMPARE(button.FaceColor(), RGB(182, 182, 99));
        button.MouseLeave();
        // Coming back during the fade back does not reverse it.
        button.MouseMove(Qt::NoModifier, 6, 6);
        QCOMPARE(button.FadeDelta(), -2);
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
        QTest::newRow("Step 0") << uint(kTitleColor) << uint(kTitleDest) << 0;
    }
    void fadeStopsAtItsFirstTick()
    {
        QFETCH(uint, color);
        QFETCH(uint, dest);
        QFETCH(int, step);
        TPCVFadeButton button;
        makeProgramButton(button, color, dest, true);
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
        QCOMPARE(button.FaceColor(), kTitleColor);
        QCOMPARE(button.CaptionColor(), kYellow); // the caption still changes
        // Set to 0 during a fade, it stops the ticks there.
        button.setSpeed(12);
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
        QCOMPARE(button.FaceColor(), clSilver);
        QCOMPARE(button.FrameColor(), clBlack);
        QCOMPARE(button.CaptionColor(), kYellow);
        button.MouseLeave();
        QCOMPARE(button.FaceColor(), kTitleDest);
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
        makeProgramButton(*button, kTitleDest, kTitleDest, false, 2);
        button->resize(172, 40);
        button->setEnabled(false);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy clicks(button, &TPCVFadeButton::clicked);

        QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), button->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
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
        press(button, QEvent::MouseButtonPress, {5, 5});
        press(button, QEvent::MouseButtonRelease, {45, 5}); // released outside
        QCOMPARE(clicks.count(), 0);
        press(button, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton);
        press(button, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton);
        QCOMPARE(clicks.count(), 0);
        // A double click: press, release, double-click press, release gives one click.
        press(button, QEvent::MouseButtonPress, {5, 5});
        press(button, QEvent::MouseButtonRelease, {5, 5});
        press(button, QEvent::MouseButtonDblClick, {5, 5});
        press(button, QEvent::MouseButtonRelease, {5, 5});
        QCOMPARE(clicks.count(), 1);
    }

    void setterRules()
    {
        TPCVFadeButton button;
        makeProgramButton(button, kTitleColor, kTitleDest, true);
        button.MouseMove(Qt::NoModifier, 5, 5);
        button.Animate();
        QVERIFY(button.FaceColor() != kTitleColor);
        button.setColor(kTitleColor); // unchanged value still resets what is shown
        QCOMPARE(button.FaceColor(), kTitleColor);
        QCOMPARE(button.FrameColor(), clBlack);
        button.setBorderColor(QColor(128, 128, 128)); // unchanged: nothing
        QCOMPARE(button.FrameColor(), clBlack);
        button.setBorderColor(QColor(1, 2, 3));
        QCOMPARE(button.FrameColor(), RGB(1, 2, 3));
        button.setSpeed(40);
        QCOMPARE(button.FadeTimer().interval(), 40);
    }

    void paintFillsFramesAndCentresTheCaption_data()
    {
        QTest::addColumn<int>("borderHeight");
        QTest::addColumn<bool>("showBorder");
        // Frame columns from the left edge and from the right edge.
        QTest::addColumn<int>("leftFrame");
        QTest::addColumn<int>("rightFrame");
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
        QTest::newRow("centred") << QSize(40, 20) << QSize(21, 15) << QPoint(10, 3);
        QTest::newRow("wider than the button") << QSize(20, 20) << QSize(31, 15) << QPoint(-5, 3);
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
        button.setCaption(QString(200, QLatin1Char('W')));
        const QImage image = button.render(); // a very long caption draws without failing
        QCOMPARE(image.size(), QSize(20, 20));
        // The caption's opaque background is the face colour: no pixel other than face, frame
        // or caption colour appears.
        const QSet<QRgb> allowed{QColor(172, 172, 89).rgb(), QColor(128, 128, 128).rgb(), kWhite.rgb()};
        for (int y = 1; y < 19; ++y)
            for (int x = 1; x < 19; ++x)
                QVERIFY2(allowed.contains(image.pixel(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        bool ink = false;
        for (int x = 1; x < 19; ++x)
            ink = ink || image.pixelColor(x, 10) == kWhite;
        QVERIFY(ink);
    }
};

KAVETTA_TEST_MAIN(TestFadeButton)
#include "test_fade_button.moc"
