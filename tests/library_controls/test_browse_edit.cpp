/*
 * Drives a TLMDBrowseEdit, a line edit with a browse button, through its text, signals, focus and
 * tooltip. The tests set its text from code, type into its inner QLineEdit, or click its button
 * with a chooser lambda in place of a folder dialog. They count `changed` emissions with
 * QSignalSpy or a connected handler. Tests that depend on focus or keys build a Host, a shown and
 * active window with the field between two other line edits.
 */
#include "browse_edit.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A window with the field between two other focusable widgets, shown and active so that
// keyboard focus moves as it does for the user.
struct Host
{
    // The window is declared first so that it exists before the three children that take it as
    // their parent. It owns them, so the raw pointers need no deleting.
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    TLMDBrowseEdit* edit = new TLMDBrowseEdit(&window);
    QLineEdit* after = new QLineEdit(&window);

    Host()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        edit->setFixedSize(326, 19);
        window.show();
        // Without an active window, keyboard focus and Tab moves would not behave as they do for a
        // user.
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TestBrowseEdit : public QObject
{
    Q_OBJECT
private slots:
    void settingTextRaisesChangeOnlyForARealChange_data();
    void settingTextRaisesChangeOnlyForARealChange();
    void typingRaisesChangePerRealEdit();
    void browseButton_data();
    void browseButton();
    void handlerMayRewriteTheText_data();
    void handlerMayRewriteTheText();
    void tooltipShowsOverTheWholeField();
    void fieldThenButtonAreTabStops();
    void typedChangesAndTheirEnd();
};

void TestBrowseEdit::settingTextRaisesChangeOnlyForARealChange_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("changes");

    QTest::newRow("equal text") << QStringLiteral("/home/u") << QStringLiteral("/home/u") << 0;
    QTest::newRow("empty to empty") << QString() << QString() << 0;
    QTest::newRow("different text") << QStringLiteral("/home/u") << QStringLiteral("/tmp") << 1;
    QTest::newRow("empty to text") << QString() << QStringLiteral("/tmp") << 1;
    QTest::newRow("text to empty") << QStringLiteral("/tmp") << QString() << 1;
    // Texts are compared exactly, so a change in case alone counts as a change.
    QTest::newRow("differs only in case") << QStringLiteral("/tmp/a") << QStringLiteral("/tmp/A") << 1;
    // The text is not checked as a path, so any string is stored and reported.
    QTest::newRow("not a path at all") << QStringLiteral("/tmp") << QStringLiteral("::?*") << 1;
}

void TestBrowseEdit::settingTextRaisesChangeOnlyForARealChange()
{
    QFETCH(QString, initial);
    QFETCH(QString, newText);
    QFETCH(int, changes);

    TLMDBrowseEdit edit;
    edit.setText(initial);
    // The spy is created after the first setText, so only the second call's emissions are counted.
    QSignalSpy spy(&edit, &TLMDBrowseEdit::changed);

    edit.setText(newText);

    QCOMPARE(spy.count(), changes);
    // The accessor, the inner line edit and the "Text" property must all agree after every set.
    QCOMPARE(edit.Text(), newText);
    QCOMPARE(edit.lineEdit()->text(), newText);
    QCOMPARE(edit.property("Text").toString(), newText);
}

void TestBrowseEdit::typingRaisesChangePerRealEdit()
{
    Host host;
    host.edit->setText(QStringLiteral("/tm"));
    host.edit->setFocus();
    QSignalSpy spy(host.edit, &TLMDBrowseEdit::changed);

    QTest::keyClicks(host.edit->lineEdit(), QStringLiteral("p/"));
    QCOMPARE(host.edit->Text(), QStringLiteral("/tmp/"));
    // Each of the two typed characters is its own change.
    QCOMPARE(spy.count(), 2);

    // Typing the selected text over itself leaves the text as it was.
    spy.clear();
    // This selects the "/" at index 4, so typing "/" replaces it with the same character.
    host.edit->lineEdit()->setSelection(4, 1);
    QTest::keyClick(host.edit->lineEdit(), '/');
    QCOMPARE(host.edit->Text(), QStringLiteral("/tmp/"));
    QCOMPARE(spy.count(), 0);

    // Backspace at the start and Delete at the end change nothing.
    host.edit->lineEdit()->setCursorPosition(0);
    QTest::keyClick(host.edit->lineEdit(), Qt::Key_Backspace);
    host.edit->lineEdit()->setCursorPosition(5);
    QTest::keyClick(host.edit->lineEdit(), Qt::Key_Delete);
    QCOMPARE(spy.count(), 0);

    // The cursor is still at 5 after the Delete, so this Backspace removes the trailing "/".
    QTest::keyClick(host.edit->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(host.edit->Text(), QStringLiteral("/tmp"));
    QCOMPARE(spy.count(), 1);
}

void TestBrowseEdit::browseButton_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("confirm") << QStringLiteral("/home/u") << QStringLiteral("/media/disk/video")
                             << QStringLiteral("/media/disk/video") << 1;
    QTest::newRow("cancel") << QStringLiteral("/home/u") << QString() << QStringLiteral("/home/u") << 0;
    QTest::newRow("empty field, confirm") << QString() << QStringLiteral("/tmp") << QStringLiteral("/tmp") << 1;
    QTest::newRow("empty field, cancel") << QString() << QString() << QString() << 0;
    // Choosing the current text again leaves the text equal, so no change is raised.
    QTest::newRow("same folder chosen again")
        << QStringLiteral("/tmp") << QStringLiteral("/tmp") << QStringLiteral("/tmp") << 0;
    // The root "/" is stored as it is, without dropping its only separator.
    QTest::newRow("root keeps its separator")
        << QStringLiteral("/home/u") << QStringLiteral("/") << QStringLiteral("/") << 1;
    QTest::newRow("typed text that is no folder")
        << QStringLiteral("not a folder") << QStringLiteral("/srv") << QStringLiteral("/srv") << 1;
}

void TestBrowseEdit::browseButton()
{
    QFETCH(QString, initial);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(int, changes);

    Host host;
    host.edit->setText(initial);
    QStringList startFolders;
    QList<QWidget*> parents;
    // The chooser stands in for the folder dialog and records the parent and start folder it is
    // given. An empty answer means the user cancelled.
    host.edit->setFolderChooser([&](QWidget* parent, const QString& startFolder) {
        parents << parent;
        startFolders << startFolder;
        return answer;
    });
    QSignalSpy spy(host.edit, &TLMDBrowseEdit::changed);

    QTest::mouseClick(host.edit->browseButton(), Qt::LeftButton);

    // The current text is where the chooser starts; an empty one leaves the start to it.
    QCOMPARE(startFolders, QStringList{initial});
    // The chooser's parent is the browse edit itself, not the window.
    QCOMPARE(parents, QList<QWidget*>{host.edit});
    QCOMPARE(host.edit->Text(), expected);
    QCOMPARE(host.edit->lineEdit()->text(), expected);
    QCOMPARE(spy.count(), changes);
}

void TestBrowseEdit::handlerMayRewriteTheText_data()
{
    QTest::addColumn<bool>("typed");

    QTest::newRow("set by the program") << false;
    QTest::newRow("typed") << true;
}

void TestBrowseEdit::handlerMayRewriteTheText()
{
    QFETCH(bool, typed);

    Host host;
    host.edit->setText(QStringLiteral("/media/x"));
    host.edit->setFocus();
    QStringList seen;
    // The handler is connected with host.edit as its context. It calls setText while `changed` is
    // still being emitted, which makes a nested emission.
    QObject::connect(host.edit, &TLMDBrowseEdit::changed, host.edit, [&] {
        seen << host.edit->Text();
        // What the main window does: a folder is kept without its trailing separator.
        const QString text = host.edit->Text();
        // The size check keeps a lone "/" so the root is never emptied.
        if (text.size() > 1 && text.endsWith(QLatin1Char('/')))
            host.edit->setText(text.chopped(1));
    });

    if (typed) {
        // end(false) moves the cursor to the end without selecting, so the key appends the slash.
        host.edit->lineEdit()->end(false);
        QTest::keyClick(host.edit->lineEdit(), '/');
    } else {
        host.edit->setText(QStringLiteral("/media/x/"));
    }

    QCOMPARE(host.edit->Text(), QStringLiteral("/media/x"));
    QCOMPARE(host.edit->lineEdit()->text(), QStringLiteral("/media/x"));
    // One change for the slash, one nested change for its removal.
    QCOMPARE(seen, (QStringList{QStringLiteral("/media/x/"), QStringLiteral("/media/x")}));

    // The field keeps working normally afterwards.
    seen.clear();
    host.edit->setText(QStringLiteral("/media/y"));
    QCOMPARE(seen, QStringList{QStringLiteral("/media/y")});
    QCOMPARE(host.edit->lineEdit()->text(), QStringLiteral("/media/y"));
}

void TestBrowseEdit::tooltipShowsOverTheWholeField()
{
    Host host;
    // The tooltip is shown only for an exposed window, so the test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    const QString hint = QStringLiteral("Folder the converted files are saved to");
    host.edit->setToolTip(hint);

    // The tooltip is set on the composite, but the help event goes to each inner widget. Both must
    // show the same hint.
    for (QWidget* target :
         {static_cast<QWidget*>(host.edit->lineEdit()), static_cast<QWidget*>(host.edit->browseButton())}) {
        QToolTip::hideText();
        const QPoint pos = target->rect().center();
        QHelpEvent event(QEvent::ToolTip, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &event);
        QVERIFY2(QToolTip::isVisible(), target->metaObject()->className());
        QCOMPARE(QToolTip::text(), hint);
    }
    QToolTip::hideText();
}

void TestBrowseEdit::fieldThenButtonAreTabStops()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    host.before->setFocus();
    QVERIFY(host.before->hasFocus());

    QTest::keyClick(host.before, Qt::Key_Tab);
    QVERIFY(host.edit->hasFocus());
    // Focus is checked on the composite and on the inner line edit, since the inner one is the
    // actual focus widget.
    QCOMPARE(QApplication::focusWidget(), host.edit->lineEdit());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), host.edit->browseButton());

    // Space on the focused button browses, as a click does.
    QStringList asked;
    host.edit->setFolderChooser([&asked](QWidget*, const QString& start) {
        asked.append(start);
        return QStringLiteral("/chosen");
    });
    // The button has keyboard focus here, so Space triggers the same browse as a mouse click.
    QTest::keyClick(host.edit->browseButton(), Qt::Key_Space);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(host.edit->Text(), QStringLiteral("/chosen"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(host.after->hasFocus());

    QTest::keyClick(host.after, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), host.edit->browseButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), host.edit->lineEdit());

    // A click on the button puts the focus in the field, never on the button itself.
    host.after->setFocus();
    // The chooser cancels, so only where the focus lands is under test.
    host.edit->setFolderChooser([](QWidget*, const QString&) { return QString(); });
    QTest::mouseClick(host.edit->browseButton(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), host.edit->lineEdit());
}

void TestBrowseEdit::typedChangesAndTheirEnd()
{
    Host host;
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QList<bool> typed;
    // changeIsTyped is read inside the handler, during the emission, where it describes the change
    // being reported.
    connect(host.edit, &TLMDBrowseEdit::changed, host.edit, [&] { typed.append(host.edit->changeIsTyped()); });
    QSignalSpy finished(host.edit, &TLMDBrowseEdit::editingFinished);

    host.edit->setText(QStringLiteral("/set"));
    host.edit->setFolderChooser([](QWidget*, const QString&) { return QStringLiteral("/chosen"); });
    host.edit->browseButton()->click();
    // The setText and the button's choice each give one untyped change, and neither ends editing.
    QCOMPARE(typed, (QList<bool>{false, false}));
    QCOMPARE(finished.size(), 0);

    typed.clear();
    host.edit->lineEdit()->setFocus();
    host.edit->lineEdit()->selectAll();
    // The first keystroke replaces the selected text and each one after that appends, so three
    // typed changes.
    QTest::keyClicks(host.edit->lineEdit(), QStringLiteral("/a/"));
    QCOMPARE(typed, (QList<bool>{true, true, true}));
    QCOMPARE(host.edit->Text(), QStringLiteral("/a/"));
    QCOMPARE(finished.size(), 0);

    QTest::keyClick(host.edit->lineEdit(), Qt::Key_Return);
    QCOMPARE(finished.size(), 1);
    QTest::keyClicks(host.edit->lineEdit(), QStringLiteral("b"));
    host.after->setFocus();
    // Return ends editing once. After another keystroke, moving focus to the next widget ends it a
    // second time.
    QCOMPARE(finished.size(), 2);
}

QTEST_MAIN(TestBrowseEdit)
#include "test_browse_edit.moc"
