// The progress window as it is built from its description, and its drag.
#include "fade_button.h"
#include "progress_bar.h"
#include "progress_form.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

// Tests the progress window: its fixed look and layout, which parts drag the frameless window, and
// which signal a cancel-button click raises.
class TestProgressForm : public QObject
{
    Q_OBJECT
private slots:
    void window();
    void controls_data();
    void controls();
    void dragsBySurfaceOnly_data();
    void dragsBySurfaceOnly();
    void cancelOrStop_data();
    void cancelOrStop();
};

// The window is 401×72, frameless, stays on top and opens centred on the primary screen. Its
// once-per-second timer is stopped until a run starts.
void TestProgressForm::window()
{
    TProgressForm1 form;
    form.show();
    QCOMPARE(form.size(), QSize(401, 72));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(form.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::black));
    QCOMPARE(form.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    QVERIFY(!form.Timer1->isActive());
    QCOMPARE(form.Timer1->interval(), 1000);
    QCOMPARE(form.Label1->text(), QStringLiteral("***.*** -> ***.***"));
    QCOMPARE(form.Label2->text(), QStringLiteral("0KB -> 0KB"));
    QCOMPARE(form.ProgressBar1->Max(), 10);
    QCOMPARE(form.ProgressBar1->Min(), 0);
    QCOMPARE(form.ProgressBar1->Position(), 0);
    QCOMPARE(form.ProgressBar1->Step(), 1);
    QVERIFY(form.ProgressBar1->ShowText());
    QCOMPARE(form.ProgressBar1->ShowTextStyle(), int(stsPercent));
    QCOMPARE(form.ProgressBar1->Style(), int(sExSolid));
    QCOMPARE(form.ProgressBar1->Orientation(), int(orHorizontal));
    QCOMPARE(form.ProgressBar1->BevelOuter(), int(bvLowered));
    QCOMPARE(form.ProgressBar1->BarBevelOuter(), int(bvNone));
    QCOMPARE(form.ProgressBar1->BeginColor(), QColor(128, 128, 128));
    QCOMPARE(form.ProgressBar1->EndColor(), QColor(255, 255, 255));
    QCOMPARE(form.Button1->Caption(), QString::fromUtf8("×"));
    QCOMPARE(form.Button1->toolTip(), QString::fromUtf8(" ｷｬﾝｾﾙ (Esc)\n Shift+クリック, Shift+Escで全て中止"));
    QCOMPARE(form.Button1->Color(), QColor(192, 192, 131));
    QCOMPARE(form.Button1->DestColor(), QColor(192, 192, 131));
    QCOMPARE(form.Button1->BorderColor(), QColor(128, 128, 128));
    QCOMPARE(form.Button1->BorderDestColor(), QColor(0, 0, 0));
    QCOMPARE(form.Button1->CaptionOverColor(), QColor(255, 255, 0));
    QCOMPARE(form.Button1->Speed(), 12);
    QCOMPARE(form.Button1->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(form.Shape0->BrushColor(), QColor(216, 216, 174));
    QCOMPARE(form.Shape1->PenColor(), QColor(Qt::white));
    QCOMPARE(form.Panel1->Color(), QColor(128, 128, 128));
    QCOMPARE(form.Panel1->BevelOuter(), int(bvNone));
    QCOMPARE(form.Label1->palette().color(QPalette::WindowText), QColor(70, 70, 70));
    QCOMPARE(form.Label2->palette().color(QPalette::Window), QColor(216, 216, 174));
    QCOMPARE(form.Label1->font().pixelSize(), 12);
    QVERIFY(form.Label1->font().bold());
    // sizeCaption(-1, -1) gives the same text the size label starts with.
    QCOMPARE(TProgressForm1::sizeCaption(-1, -1), QStringLiteral("0KB -> 0KB"));
}

void TestProgressForm::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Shape0") << "Shape0" << QRect(0, 0, 400, 72);
    QTest::newRow("Shape1") << "Shape1" << QRect(5, 5, 82, 62);
    QTest::newRow("Image1") << "Image1" << QRect(6, 6, 80, 60);
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(92, 48, 300, 15);
    QTest::newRow("Panel1") << "Panel1" << QRect(376, 4, 20, 20);
    QTest::newRow("Button1") << "Button1" << QRect(0, 0, 20, 20);
}

// Each control's geometry is relative to its parent widget.
void TestProgressForm::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    TProgressForm1 form;
    QWidget* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Labels keep their place and height and take the width of their text.
    QCOMPARE(form.Label1->pos(), QPoint(96, 20));
    QCOMPARE(form.Label2->geometry().topLeft(), QPoint(96, 32));
    QCOMPARE(form.Label2->height(), 14);
}

void TestProgressForm::dragsBySurfaceOnly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("moves");
    QTest::newRow("picture") << "Image1" << true;
    QTest::newRow("label") << "Label1" << true;
    QTest::newRow("progress bar") << "ProgressBar1" << false;
    QTest::newRow("cancel button") << "Button1" << false;
}

// Presses at (5, 5), moves by (30, 20) with the left button held, and releases. The window should
// move only when the press was on the picture or a label, not on the progress bar or the button.
void TestProgressForm::dragsBySurfaceOnly()
{
    QFETCH(QString, name);
    QFETCH(bool, moves);
    TProgressForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* control = form.findChild<QWidget*>(name);
    const QPoint before = form.pos();
    const QPoint at(5, 5);
    QTest::mousePress(control, Qt::LeftButton, {}, at);
    // The move event is built by hand so that it reports the left button as held and carries a
    // global position mapped from the control, which the drag follows.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(30, 20)),
                     control->mapToGlobal(QPointF(at + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(control, &move);
    QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(30, 20));
    QCOMPARE(form.pos() != before, moves);
}

// A plain click raises cancelRequested and a Shift+click raises stopRequested.
void TestProgressForm::cancelOrStop_data()
{
    QTest::addColumn<QList<Qt::KeyboardModifiers>>("clicks");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("click") << QList<Qt::KeyboardModifiers>{Qt::NoModifier} << QStringList{"cancel"};
    QTest::newRow("Shift+click") << QList<Qt::KeyboardModifiers>{Qt::ShiftModifier} << QStringList{"stop"};
    // Shift belongs to the click it came with, not to the next one.
    QTest::newRow("Shift+click, then a click")
        << QList<Qt::KeyboardModifiers>{Qt::ShiftModifier, Qt::NoModifier} << QStringList{"stop", "cancel"};
}

void TestProgressForm::cancelOrStop()
{
    QFETCH(QList<Qt::KeyboardModifiers>, clicks);
    QFETCH(QStringList, asked);
    TProgressForm1 form;
    form.show();
    QStringList seen;
    // Each signal appends its name, so the list keeps both the order and the count of the
    // requests.
    connect(&form, &TProgressForm1::cancelRequested, [&] { seen << QStringLiteral("cancel"); });
    connect(&form, &TProgressForm1::stopRequested, [&] { seen << QStringLiteral("stop"); });
    for (const Qt::KeyboardModifiers modifiers : clicks)
        QTest::mouseClick(form.Button1, Qt::LeftButton, modifiers);
    QCOMPARE(seen, asked);
}

KAVETTA_TEST_MAIN(TestProgressForm)
#include "test_progress_form.moc"
