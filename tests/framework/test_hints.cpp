/*
 * Exercises the hint machinery: the size a hint window computes for its text, where an activated
 * window lands and how it is kept on the screen, the pause timer that pointer moves start and a
 * press stops, the taking of toolkit tooltip events, and the factory that builds hint windows.
 * THints is one shared instance for all tests, so cleanup cancels any hint and clears the factory
 * after each test. Tests that change the pause or the show flag set them back themselves.
 * HintedWindow gives each test a shown window with one child control that carries a hint text.
 */
#include "fonts.h"
#include "hints.h"
#include "test_main.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

namespace {

// A hint window that counts how often it was built.
int g_built = 0;

// Counts each construction in g_built, so a test can tell when the shared instance builds a new
// window through the installed factory.
class CountedHintWindow : public THintWindow
{
public:
    CountedHintWindow() { ++g_built; }
};

struct HintedWindow
{
    HintedWindow()
    {
        window.resize(200, 100);
        control->setGeometry(10, 10, 60, 30);
        control->setToolTip(QStringLiteral("a hint"));
        window.show();
        // Waits for exposure so the mouse events the tests send reach a mapped window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    // Owned by window through its Qt parent and deleted with it; it sits at (10, 10) in the
    // window's coordinates.
    QWidget* control = new QWidget(&window);
};

} // namespace

class TestHints : public QObject
{
    Q_OBJECT
private slots:
    void cleanup()
    {
        THints::instance().cancelHint();
        // Clears the factory a test may have installed, so later tests do not build
        // CountedHintWindow.
        THints::instance().setHintWindowClass({});
    }

    void hintRectIsTheTextWithItsMargin()
    {
        THintWindow window;
        window.setFont(Framework::pixelFont(QStringLiteral("DejaVu Sans Mono"), 10));
        const QFontMetrics metrics(window.font());
        // The expected size is the text's advance plus 6 pixels across and one line height plus 2
        // down; an advance of 18 and a height of 12 would give 24 by 14.
        QCOMPARE(window.CalcHintRect(1000, QStringLiteral("abc")),
                 QRect(0, 0, metrics.horizontalAdvance(QStringLiteral("abc")) + 6, metrics.height() + 2));
        // Wrapped at the maximum width: two lines.
        const QRect wrapped =
            window.CalcHintRect(metrics.horizontalAdvance(QStringLiteral("abc")), QStringLiteral("abc def"));
        // A second line adds one more line height but no more margin.
        QCOMPARE(wrapped.height(), 2 * metrics.height() + 2);
    }

    void activationAddsFourRowsAndStaysOnTheScreen()
    {
        THintWindow window;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window.ActivateHint(QRect(100, 100, 50, 20), QStringLiteral("x"));
        // A 50 by 20 rect at (100, 100) becomes 50 by 24 at the same place.
        QCOMPARE(window.geometry(), QRect(100, 100, 50, 24));
        QVERIFY(window.isVisible());
        // This rect overhangs the screen's right and bottom edges, so the window is moved back
        // until its bottom-right corner meets the screen's.
        window.ActivateHint(QRect(screen.right() - 10, screen.bottom() - 5, 50, 20), QStringLiteral("x"));
        QCOMPARE(window.geometry().bottomRight(), screen.bottomRight());
        QCOMPARE(window.Text(), QStringLiteral("x"));
    }

    void pointerMovesStartThePauseAndAPressCancels()
    {
        HintedWindow hinted;
        THints& hints = THints::instance();
        // An unusual interval shows that the timer took the configured pause; the pause is set
        // back to 500 at the end.
        hints.setHintPause(321);
        QTest::mouseMove(hinted.control, QPoint(5, 5));
        QVERIFY(hints.pauseTimer().isActive());
        QCOMPARE(hints.pauseTimer().interval(), 321);
        // The press at (150, 80) falls outside the control, on the window itself.
        QTest::mousePress(&hinted.window, Qt::LeftButton, {}, QPoint(150, 80));
        QVERIFY(!hints.pauseTimer().isActive());
        QTest::mouseRelease(&hinted.window, Qt::LeftButton, {}, QPoint(150, 80));
        hints.setHintPause(500);
    }

    void toolkitTooltipsNeverShow()
    {
        HintedWindow hinted;
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), hinted.control->mapToGlobal(QPoint(5, 5)));
        // sendEvent returns true only when the event was accepted, so the toolkit's own tooltip
        // never gets to show.
        QVERIFY(QApplication::sendEvent(hinted.control, &help)); // taken by the hint machinery
        QVERIFY(!QToolTip::isVisible());
    }

    void hintWindowClassAndRecreation()
    {
        HintedWindow hinted;
        THints& hints = THints::instance();
        g_built = 0;
        hints.setHintWindowClass([] { return new CountedHintWindow; });
        // No window is built yet: g_built rises only once a hint is shown after the pause.
        hints.recreateHintWindow();
        hints.pointerOver(hinted.control, hinted.control->mapToGlobal(QPoint(5, 5)));
        // Calls the pause's end directly instead of waiting for the timer.
        hints.pauseElapsed();
        QCOMPARE(g_built, 1);
        // QPointer turns null when the window is deleted, which is how the test sees the
        // recreation drop it.
        QPointer<THintWindow> window = hints.hintWindow();
        QCOMPARE(window->Text(), QStringLiteral("a hint"));
        QCOMPARE(window->pos(), THints::defaultHintPos(hinted.control->mapToGlobal(QPoint(5, 5))));
        // Switching the hint display off drops the window; the next hint builds a new one.
        hints.recreateHintWindow();
        QVERIFY(window.isNull());
        hints.cancelHint();
        hints.pointerOver(hinted.control, hinted.control->mapToGlobal(QPoint(6, 6)));
        hints.pauseElapsed();
        QCOMPARE(g_built, 2);
        // With the display off, nothing waits for a hint.
        hints.setShowHint(false);
        hints.pointerOver(&hinted.window, hinted.window.mapToGlobal(QPoint(150, 80)));
        hints.pointerOver(hinted.control, hinted.control->mapToGlobal(QPoint(5, 5)));
        QVERIFY(!hints.pauseTimer().isActive());
        // Set back so later tests find hints switched on.
        hints.setShowHint(true);
    }
};

KAVETTA_TEST_MAIN(TestHints)
#include "test_hints.moc"
