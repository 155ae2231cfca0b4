/*
 * Drives the spin field through its inner line edit with simulated keys, mouse clicks and focus
 * moves. It checks the held value, the shown text, the changed signal and the beeps a BeepCounter
 * counts. Most tests build a Host, which shows the field beside a second line edit in an active
 * window. activate() must succeed before keys are sent, type() replaces the text, and leave()
 * moves the focus away, which is when the field takes a typed value. The rows take the field's
 * range to be 0 to 60 and a page step to be 10.
 */
#include "spin_edit.h"

#include "recorders.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <climits>

namespace {

// The field with a second focusable widget to move the focus to, in an active window so that
// focus changes reach the field as they do for the user.
struct Host
{
    // Declared before the two children so it is constructed first: their initializers pass its
    // address as parent, and the window then owns and deletes them.
    QWidget window;
    TLMDSpinEdit* spin = new TLMDSpinEdit(&window);
    QLineEdit* other = new QLineEdit(&window);

    Host()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(spin);
        layout->addWidget(other);
        spin->setFixedSize(40, 20);
        // Every test starts from 1; characterKeys appends to this text and disabledRefusesInput
        // expects it unchanged.
        spin->setValue(1);
        window.show();
        // Focus-in and focus-out events reach the field only in the active window, and leave()
        // depends on them.
        QApplication::setActiveWindow(&window);
    }

    bool activate()
    {
        // Fails when the window is not activated in time; callers QVERIFY it so a test stops
        // instead of sending keys to an unfocused field.
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        spin->setFocus();
        return spin->hasFocus();
    }

    // Replaces the whole text the way a user would: select all, then type.
    void type(const QString& text)
    {
        // Selecting all makes the next key replace the text; Backspace deletes that selection for
        // the empty case, since clicking an empty string sends no key.
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(spin, Qt::Key_Backspace);
        else
            QTest::keyClicks(spin, text);
    }

    // The text as the user sees it, read from the line edit rather than through Value(), which can
    // differ while editing.
    QString shown() const { return spin->findChild<QLineEdit*>()->text(); }

    void leave()
    {
        other->setFocus();
        QVERIFY(other->hasFocus());
    }
};

} // namespace

// Each private slot is one test; a slot with a _data twin runs once per row the twin adds.
class TestSpinEdit : public QObject
{
    Q_OBJECT
private slots:
    void keysStepWithinRange_data();
    void keysStepWithinRange();
    void buttonsStepByOne();
    void characterKeys_data();
    void characterKeys();
    void shortcutsAndEditingKeysDoNotBeep();
    void setValueClamps_data();
    void setValueClamps();
    void typedValueIsClampedOnlyWhenLeaving_data();
    void typedValueIsClampedOnlyWhenLeaving();
    void malformedTextReadsZero_data();
    void malformedTextReadsZero();
    void changedFollowsTheHeldValue();
    void disabledRefusesInput();
};

void TestSpinEdit::keysStepWithinRange_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");

    // Rows give the text typed first, the key pressed and the value expected; e.g. page up from 55
    // would give 65 and is held at 60.
    QTest::newRow("up") << QStringLiteral("1") << int(Qt::Key_Up) << 2;
    QTest::newRow("down") << QStringLiteral("1") << int(Qt::Key_Down) << 0;
    QTest::newRow("down at minimum") << QStringLiteral("0") << int(Qt::Key_Down) << 0;
    QTest::newRow("up at maximum") << QStringLiteral("60") << int(Qt::Key_Up) << 60;
    QTest::newRow("page up") << QStringLiteral("1") << int(Qt::Key_PageUp) << 11;
    QTest::newRow("page up clamps") << QStringLiteral("55") << int(Qt::Key_PageUp) << 60;
    QTest::newRow("page down") << QStringLiteral("15") << int(Qt::Key_PageDown) << 5;
    QTest::newRow("page down clamps") << QStringLiteral("5") << int(Qt::Key_PageDown) << 0;
    // The results match the stepped value clamped: 99 minus one is 98, held at 60; -5 plus one is
    // -4, raised to 0; a lone "-" reads as 0, so Up gives 1.
    QTest::newRow("down from typed value above range") << QStringLiteral("99") << int(Qt::Key_Down) << 60;
    QTest::newRow("up from typed value below range") << QStringLiteral("-5") << int(Qt::Key_Up) << 0;
    QTest::newRow("up from a lone sign") << QStringLiteral("-") << int(Qt::Key_Up) << 1;
}

void TestSpinEdit::keysStepWithinRange()
{
    QFETCH(QString, typed);
    QFETCH(int, key);
    QFETCH(int, expected);

    Host host;
    QVERIFY(host.activate());
    host.type(typed);

    QTest::keyClick(host.spin, Qt::Key(key));

    QCOMPARE(host.spin->Value(), expected);
    // The text must match the value after a step, so a step also rewrites the text.
    QCOMPARE(host.shown(), QString::number(expected));
}

void TestSpinEdit::buttonsStepByOne()
{
    Host host;
    // Mouse clicks need only a shown window, not focus, so this waits for exposure instead of
    // calling activate().
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    // The option mirrors the field's own state so subControlRect returns the button rects the
    // field itself uses for painting and hit-testing.
    QStyleOptionSpinBox option;
    option.initFrom(host.spin);
    option.rect = host.spin->rect();
    option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
    option.frame = true;
    option.buttonSymbols = host.spin->buttonSymbols();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    const auto centreOf = [&](QStyle::SubControl control) {
        return host.spin->style()->subControlRect(QStyle::CC_SpinBox, &option, control, host.spin).center();
    };

    // From 30, up gives 31 and two downs give 29.
    host.spin->setValue(30);
    QTest::mouseClick(host.spin, Qt::LeftButton, {}, centreOf(QStyle::SC_SpinBoxUp));
    QCOMPARE(host.spin->Value(), 31);
    QTest::mouseClick(host.spin, Qt::LeftButton, {}, centreOf(QStyle::SC_SpinBoxDown));
    QTest::mouseClick(host.spin, Qt::LeftButton, {}, centreOf(QStyle::SC_SpinBoxDown));
    QCOMPARE(host.spin->Value(), 29);

    host.spin->setValue(60);
    QTest::mouseClick(host.spin, Qt::LeftButton, {}, centreOf(QStyle::SC_SpinBoxUp));
    QCOMPARE(host.spin->Value(), 60);
}

void TestSpinEdit::characterKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("beeps");

    // Keys are typed after the "1" already shown; accepted characters are appended, and each
    // refused one is dropped with one beep: "x2Y" keeps only the 2, giving "12" with two beeps.
    QTest::newRow("digits") << QStringLiteral("07") << QStringLiteral("107") << 0;
    QTest::newRow("plus") << QStringLiteral("+") << QStringLiteral("1+") << 0;
    QTest::newRow("minus") << QStringLiteral("-") << QStringLiteral("1-") << 0;
    QTest::newRow("letter") << QStringLiteral("a") << QStringLiteral("1") << 1;
    QTest::newRow("letters between digits") << QStringLiteral("x2Y") << QStringLiteral("12") << 2;
    QTest::newRow("space") << QStringLiteral(" ") << QStringLiteral("1") << 1;
    QTest::newRow("punctuation") << QStringLiteral(".,e") << QStringLiteral("1") << 3;
    QTest::newRow("full-width digit") << QString::fromUtf8("\xef\xbc\x95") << QStringLiteral("1") << 1;
}

void TestSpinEdit::characterKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, beeps);

    Host host;
    QVERIFY(host.activate());
    // Moves the cursor to the end without selecting, so typed keys append to "1" instead of
    // replacing it.
    host.spin->findChild<QLineEdit*>()->end(false);
    // Created after activate() so only beeps from the keys below are counted.
    BeepCounter beepCounter;

    for (const QChar ch : keys) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(host.spin, char(ch.unicode()));
        } else {
            // QTest types Latin-1 only; a key of another script arrives as text with no key code.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(host.spin, &press);
        }
    }

    QCOMPARE(host.shown(), expected);
    QCOMPARE(beepCounter.count(), beeps);
}

void TestSpinEdit::shortcutsAndEditingKeysDoNotBeep()
{
    Host host;
    QVERIFY(host.activate());
    host.spin->setValue(12);
    BeepCounter beepCounter;

    // From "12", Home then Delete removes the 1; End, Left and Right bring the cursor back to the
    // end, and Backspace removes the 2.
    QTest::keyClick(host.spin, Qt::Key_Home);
    QTest::keyClick(host.spin, Qt::Key_Delete);
    QCOMPARE(host.shown(), QStringLiteral("2"));
    QTest::keyClick(host.spin, Qt::Key_End);
    QTest::keyClick(host.spin, Qt::Key_Left);
    QTest::keyClick(host.spin, Qt::Key_Right);
    QTest::keyClick(host.spin, Qt::Key_Backspace);
    QCOMPARE(host.shown(), QString());
    QTest::keyClicks(host.spin, QStringLiteral("34"));
    // Select all, copy and cut empty the field and leave "34" on the clipboard, which paste brings
    // back.
    QTest::keyClick(host.spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(host.spin, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(host.spin, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(host.shown(), QString());
    QTest::keyClick(host.spin, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(host.shown(), QStringLiteral("34"));
    // Tab moves the focus to the other edit, which is when 34 becomes the held value.
    QTest::keyClick(host.spin, Qt::Key_Return);
    QTest::keyClick(host.spin, Qt::Key_Tab);

    QCOMPARE(beepCounter.count(), 0);
    QVERIFY(host.other->hasFocus());
    QCOMPARE(host.spin->Value(), 34);
}

void TestSpinEdit::setValueClamps_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("expected");

    // Each row sets the range, then the value, and expects the value clamped; the int extremes
    // check that clamping does not overflow.
    QTest::newRow("below") << 0 << 60 << -5 << 0;
    QTest::newRow("minimum") << 0 << 60 << 0 << 0;
    QTest::newRow("inside") << 0 << 60 << 1 << 1;
    QTest::newRow("maximum") << 0 << 60 << 60 << 60;
    QTest::newRow("just above") << 0 << 60 << 61 << 60;
    QTest::newRow("far above") << 0 << 60 << 1000 << 60;
    QTest::newRow("lowest int") << 0 << 60 << INT_MIN << 0;
    QTest::newRow("highest int") << 0 << 60 << INT_MAX << 60;
    QTest::newRow("other range, below") << -10 << 20 << -11 << -10;
    QTest::newRow("other range, negative inside") << -10 << 20 << -3 << -3;
    QTest::newRow("other range, above") << -10 << 20 << 25 << 20;
}

void TestSpinEdit::setValueClamps()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, value);
    QFETCH(int, expected);

    // No Host: the properties and clamping work on a field that is never shown.
    TLMDSpinEdit spin;
    // As the window's form sets them.
    spin.setProperty("MinValue", minValue);
    spin.setProperty("MaxValue", maxValue);
    spin.setProperty("Value", value);

    QCOMPARE(spin.Value(), expected);
    QCOMPARE(spin.property("Value").toInt(), expected);
    QCOMPARE(spin.findChild<QLineEdit*>()->text(), QString::number(expected));
}

void TestSpinEdit::typedValueIsClampedOnlyWhenLeaving_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("whileTyping");
    QTest::addColumn<QString>("shownAfterLeaving");

    // Rows: the text typed, what Value() reports before leaving, and the text after leaving; "007"
    // reads as 7 and is rewritten as "7".
    QTest::newRow("above range") << QStringLiteral("99") << 99 << QStringLiteral("60");
    QTest::newRow("below range") << QStringLiteral("-5") << -5 << QStringLiteral("0");
    QTest::newRow("in range") << QStringLiteral("30") << 30 << QStringLiteral("30");
    QTest::newRow("leading plus") << QStringLiteral("+7") << 7 << QStringLiteral("7");
    QTest::newRow("leading zeros") << QStringLiteral("007") << 7 << QStringLiteral("7");
    QTest::newRow("minus zero") << QStringLiteral("-0") << 0 << QStringLiteral("0");
}

void TestSpinEdit::typedValueIsClampedOnlyWhenLeaving()
{
    QFETCH(QString, typed);
    QFETCH(int, whileTyping);
    QFETCH(QString, shownAfterLeaving);

    Host host;
    QVERIFY(host.activate());
    host.type(typed);

    // While the focus stays, Value() reports the parsed text unclamped and the text stays as
    // typed.
    QCOMPARE(host.spin->Value(), whileTyping);
    QCOMPARE(host.shown(), typed);

    host.leave();
    QCOMPARE(host.shown(), shownAfterLeaving);
    QCOMPARE(host.spin->Value(), shownAfterLeaving.toInt());
}

void TestSpinEdit::malformedTextReadsZero_data()
{
    QTest::addColumn<QString>("typed");

    // None of these texts parses as an int: a sign with no digits, a sign not at the start, or a
    // number above INT_MAX.
    QTest::newRow("empty") << QString();
    QTest::newRow("minus") << QStringLiteral("-");
    QTest::newRow("plus") << QStringLiteral("+");
    QTest::newRow("sign inside") << QStringLiteral("1-2");
    QTest::newRow("two signs") << QStringLiteral("--3");
    QTest::newRow("trailing sign") << QStringLiteral("5+");
    QTest::newRow("too large for an int") << QStringLiteral("99999999999");
}

void TestSpinEdit::malformedTextReadsZero()
{
    QFETCH(QString, typed);

    Host host;
    QVERIFY(host.activate());
    host.type(typed);
    QCOMPARE(host.shown(), typed);

    // Looking at the value changes nothing; the program's read puts the text back to 0.
    QCOMPARE(host.spin->Value(), 0);
    QCOMPARE(host.shown(), typed);
    // Unlike Value(), readValue() writes the settled 0 back into the text.
    QCOMPARE(host.spin->readValue(), 0);
    QCOMPARE(host.shown(), QStringLiteral("0"));

    // Leaving with a malformed text settles it the same way.
    host.type(typed);
    host.leave();
    QCOMPARE(host.shown(), QStringLiteral("0"));
}

void TestSpinEdit::changedFollowsTheHeldValue()
{
    Host host;
    QVERIFY(host.activate());
    QSignalSpy spy(host.spin, &TLMDSpinEdit::changed);

    // The value is already 1, so no signal; 70 is clamped to 60, the first change; 60 again is
    // none; Down to 59 below is the second.
    host.spin->setValue(1);
    QCOMPARE(spy.count(), 0);
    host.spin->setValue(70);
    host.spin->setValue(60);
    QCOMPARE(spy.count(), 1);

    QTest::keyClick(host.spin, Qt::Key_Down);
    QCOMPARE(spy.count(), 2);

    // Typing alone is no change yet: the value is taken when the field is left.
    host.type(QStringLiteral("12"));
    QCOMPARE(spy.count(), 2);
    host.leave();
    // Leaving takes 12 from the text, a third change.
    QCOMPARE(spy.count(), 3);
    QCOMPARE(host.spin->Value(), 12);
}

void TestSpinEdit::disabledRefusesInput()
{
    Host host;
    QVERIFY(host.activate());
    // The field had the focus; the test expects the focus to leave it once it is disabled.
    host.spin->setEnabled(false);
    BeepCounter beepCounter;

    QTest::keyClick(host.spin, Qt::Key_Up);
    QTest::keyClicks(host.spin, QStringLiteral("5a"));

    // The text stays at the "1" the Host set, and refused keys make no beep.
    QCOMPARE(host.shown(), QStringLiteral("1"));
    QCOMPARE(beepCounter.count(), 0);
    QVERIFY(!host.spin->hasFocus());

    // The program still sets and reads it.
    host.spin->setValue(7);
    QCOMPARE(host.spin->Value(), 7);
}

// Creates the QApplication that widgets need and runs every private slot.
QTEST_MAIN(TestSpinEdit)
#include "test_spin_edit.moc"
