/*
 * Tests the application framework's error boxes, messages, colours, font sizes, form activation,
 * closing, background dragging and work deferred until a first paint. Helper classes in the
 * anonymous namespace provide a form that counts activations and can throw on close, an event
 * filter that counts paints, and an object that throws from its event handler. Recorder objects
 * such as ModalBoxRecorder and BeepCounter are created at the start of a test and read at its end,
 * checking what the framework showed during it.
 */
#include "application.h"
#include "colors.h"
#include "dialogs.h"
#include "exceptions.h"
#include "fonts.h"
#include "form.h"
#include "recorders.h"
#include "standard_controls.h"
#include "test_main.h"
#include "window_events.h"

#include <QLabel>
#include <QtTest>

namespace {

// A window that counts its activations and can be told to fail when it closes.
class CountingForm : public TForm
{
public:
    // Incremented by FormActivate; activationCountsOnlyChangesOfForm reads it after each activate
    // call.
    int activations = 0;
    // When set, FormClose throws, which failedCloseKeepsTheWindowOpen expects to stop the close
    // and show the message.
    bool failClose = false;

protected:
    void FormActivate() override { ++activations; }
    void FormClose() override
    {
        if (failClose)
            throw Exception(QStringLiteral("cannot write the settings"));
    }
};

// Counts the paints of the window it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint reach the window, so counting doesn't change what is
        // drawn.
        return false;
    }
};

// An object whose event handler fails, as a handler of the program would.
class FailingObject : public QObject
{
public:
    // Throws only for QEvent::User; every other event goes on to QObject::event.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw EFOpenError(QStringLiteral("/x/profile.txt"));
        return QObject::event(event);
    }
};

} // namespace

// Slots are declared here and defined below. Each _data slot feeds the slot of the same name.
class TestFramework : public QObject
{
    Q_OBJECT
private slots:
    void errorBoxText_data();
    void errorBoxText();
    void errorLeavingAHandlerIsShown();
    void programMessageBeepsAndHasNoIcon();
    void systemColours_data();
    void systemColours();
    void pixelSizes();
    void activationCountsOnlyChangesOfForm();
    void failedCloseKeepsTheWindowOpen();
    void dragByBackground();
    void workWaitsForTheFirstPaint();
};

// The rows agree with adding '.' only when the last character's code is above that of '.': '/' is
// above it, while '!', ')', a space and '.' itself are not. Empty text stays empty.
void TestFramework::errorBoxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("japanese") << QString::fromUtf8("ファイル /x/profile.txt は開けません")
                              << QString::fromUtf8("ファイル /x/profile.txt は開けません.");
    QTest::newRow("letter") << "Cannot open"
                            << "Cannot open.";
    QTest::newRow("digit") << "code 5"
                           << "code 5.";
    QTest::newRow("slash is greater than the stop") << "/x/"
                                                    << "/x/.";
    QTest::newRow("full stop kept single") << "Done."
                                           << "Done.";
    QTest::newRow("exclamation mark sorts before the stop") << "Stop!"
                                                            << "Stop!";
    QTest::newRow("closing bracket sorts before the stop") << "(x)"
                                                           << "(x)";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("empty") << ""
                           << "";
}

void TestFramework::errorBoxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(Framework::errorBoxText(message), shown);
}

void TestFramework::errorLeavingAHandlerIsShown()
{
    ModalBoxRecorder boxes;
    bool afterError = false;
    // runHandler returns false when the handler throws. The throw leaves the lambda, so afterError
    // stays false, and a handler that returns normally gives true.
    QVERIFY(!Framework::runHandler([&] {
        throw EFOpenError(QStringLiteral("/x/profile.txt"));
        afterError = true;
    }));
    QVERIFY(!afterError);
    QVERIFY(Framework::runHandler([] {}));

    // An error thrown inside Qt's event delivery reaches the same box through the application.
    FailingObject object;
    QEvent event(QEvent::User);
    // sendEvent delivers synchronously, so the box for this throw is recorded before the count
    // below.
    QCoreApplication::sendEvent(&object, &event);

    // One box comes from runHandler and one from the event. Both are error boxes with the full
    // stop added to the text.
    QCOMPARE(boxes.boxes().size(), 2);
    for (const auto& box : boxes.boxes()) {
        QCOMPARE(box.kind, Framework::ModalBox::Kind::Error);
        QCOMPARE(box.caption, QStringLiteral("Kavetta"));
        QCOMPARE(box.text, QString::fromUtf8("ファイル /x/profile.txt は開けません."));
    }
}

void TestFramework::programMessageBeepsAndHasNoIcon()
{
    ModalBoxRecorder boxes;
    BeepCounter beeps;
    // Unlike an error box, the message gives one beep and is shown without a full stop added.
    Framework::showMessage(QString::fromUtf8("外部メディアが見つかりません"));
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().first().kind, Framework::ModalBox::Kind::Message);
    QCOMPARE(boxes.boxes().first().caption, QStringLiteral("Kavetta"));
    QCOMPARE(boxes.boxes().first().text, QString::fromUtf8("外部メディアが見つかりません")); // no stop added
}

void TestFramework::systemColours_data()
{
    QTest::addColumn<uint>("color");
    QTest::addColumn<QColor>("expected");

    // RGB keeps red in the low byte, so 0x0000FF is pure red. The system colour constants map to
    // the fixed values below.
    QTest::newRow("plain rgb bytes") << uint(RGB(192, 192, 131)) << QColor(192, 192, 131);
    QTest::newRow("red is the low byte") << uint(0x0000FF) << QColor(255, 0, 0);
    QTest::newRow("button face") << uint(clBtnFace) << QColor(240, 240, 240);
    QTest::newRow("button shadow") << uint(clBtnShadow) << QColor(160, 160, 160);
    QTest::newRow("button highlight") << uint(clBtnHighlight) << QColor(255, 255, 255);
    QTest::newRow("3-d light") << uint(cl3DLight) << QColor(227, 227, 227);
    QTest::newRow("dark shadow") << uint(cl3DDkShadow) << QColor(105, 105, 105);
    QTest::newRow("window") << uint(clWindow) << QColor(255, 255, 255);
    QTest::newRow("window text") << uint(clWindowText) << QColor(0, 0, 0);
    QTest::newRow("highlight") << uint(clHighlight) << QColor(0, 120, 215);
    QTest::newRow("highlight text") << uint(clHighlightText) << QColor(255, 255, 255);
}

void TestFramework::systemColours()
{
    QFETCH(uint, color);
    QFETCH(QColor, expected);
    QCOMPARE(Framework::ColorToRGB(color), expected);
}

void TestFramework::pixelSizes()
{
    QWidget window;
    QFont font(QString::fromUtf8("ＭＳ Ｐゴシック"));
    font.setPointSize(12);
    window.setFont(font);
    auto* inheriting = new QLabel(&window);
    auto* own = new QLabel(&window);
    QFont ownFont;
    ownFont.setPointSize(11);
    ownFont.setBold(true);
    own->setFont(ownFont);

    // Each point size becomes the same number in pixels for the window, for the label inheriting
    // its font and for the label with its own font. The bold setting is kept.
    Framework::usePixelSizes(&window);
    QCOMPARE(window.font().pixelSize(), 12);
    QCOMPARE(inheriting->font().pixelSize(), 12);
    QCOMPARE(own->font().pixelSize(), 11);
    QVERIFY(own->font().bold());
    // The Windows face resolves to a Japanese face that is installed.
    QVERIFY(QFontInfo(window.font()).family() != QString::fromUtf8("ＭＳ Ｐゴシック"));
}

void TestFramework::activationCountsOnlyChangesOfForm()
{
    ModalBoxRecorder boxes;
    CountingForm main;
    CountingForm other;
    activate(&main);
    QCOMPARE(main.activations, 1);
    // Focus coming back from a message box or another program is no new activation.
    activate(&main);
    QCOMPARE(main.activations, 1);
    // Coming back from another window of the program is.
    activate(&other);
    activate(&main);
    QCOMPARE(main.activations, 2);
    // lastActiveForm follows the latest activation.
    QCOMPARE(TForm::lastActiveForm(), &main);
}

void TestFramework::failedCloseKeepsTheWindowOpen()
{
    ModalBoxRecorder boxes;
    CountingForm form;
    form.show();
    form.failClose = true;
    // close() returns false when FormClose throws. The window stays visible, and the error text is
    // shown with a full stop added.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("cannot write the settings.")});
    form.failClose = false;
    // Once the flag is cleared, the same form closes normally.
    QVERIFY(form.close());
}

void TestFramework::dragByBackground()
{
    CountingForm form;
    form.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form.setGeometry(100, 100, 200, 200);
    // A press on the form or a plain label on it must drag the window. A press on a TPanel or a
    // label on that panel must not.
    form.setDragByBackground(true);
    auto* label = new QLabel(QStringLiteral("title"), &form);
    label->setGeometry(0, 0, 100, 20);
    auto* panel = new TPanel(&form);
    panel->setGeometry(0, 100, 200, 100);
    auto* labelOnPanel = new QLabel(QStringLiteral("caption"), panel);
    labelOnPanel->setGeometry(0, 0, 100, 20);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    struct Case
    {
        QWidget* target;
        bool moves;
    };
    // Pressing at (10,10) and moving to (40,30) is a drag of (30,20), so a moving case must shift
    // the form by exactly that.
    for (const Case& c : {Case{&form, true}, Case{label, true}, Case{panel, false}, Case{labelOnPanel, false}}) {
        const QPoint before = form.pos();
        QTest::mousePress(c.target, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(c.target, QPoint(40, 30));
        QTest::mouseRelease(c.target, Qt::LeftButton, {}, QPoint(40, 30));
        QCOMPARE(form.pos() != before, c.moves);
        if (c.moves)
            QCOMPARE(form.pos(), before + QPoint(30, 20));
    }
}

void TestFramework::workWaitsForTheFirstPaint()
{
    // The work runs once, from the event loop, after the window's first paint.
    {
        QWidget window;
        window.resize(60, 40);
        PaintCounter counter;
        window.installEventFilter(&counter);
        int runs = 0;
        int paintsAtRun = -1;
        // The work is registered before the window is shown, so processEvents alone must not run
        // it. After exposure it runs once, seeing at least one counted paint, and a later repaint
        // doesn't run it again.
        Framework::afterFirstPaint(&window, [&] {
            ++runs;
            paintsAtRun = counter.paints;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintsAtRun >= 1);
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }
    // A window that goes before the event loop comes round takes its work along, painted or not.
    for (const bool painted : {false, true}) {
        int runs = 0;
        // Allocated with new so it can be deleted before events are processed. When painted, the
        // filter is installed after exposure, so only the explicit repaint is counted, giving 1.
        auto* window = new QWidget;
        window->resize(60, 40);
        PaintCounter counter;
        if (painted) {
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            window->installEventFilter(&counter);
        }
        Framework::afterFirstPaint(window, [&runs] { ++runs; });
        if (painted) {
            window->repaint();
            QCOMPARE(counter.paints, 1);
        }
        delete window;
        // Deleting the window must drop its pending work: processing events afterwards leaves runs
        // at 0, painted or not.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
}

KAVETTA_TEST_MAIN(TestFramework)
#include "test_framework.moc"
