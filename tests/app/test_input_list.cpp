/*
 * Tests how the main form's input list is filled: by direct DropFiles calls, by drag events sent
 * to the window as the window system would send them, and by the command line at the first
 * activation. Each test builds a TempTree of files, opens a Window over a fresh form, feeds names
 * in, then compares the list rows with the expected full paths. It also checks whether the drop
 * panel and the two start buttons show the empty or the filled look. WalkGuard hooks the form's
 * SearchFile1 folder callback to catch folders that are visited outside the tree or visited twice.
 * Each data-driven test pairs a _data method, which declares columns and rows, with a test method
 * that reads them through QFETCH.
 */
#include "fade_button.h"
#include "main_form.h"
#include "program_folder.h"
#include "recorders.h"
#include "search_file.h"
#include "standard_controls.h"
#include "temp_tree.h"
#include "test_main.h"
#include "window_events.h"

#include "file_names.h"
#include "files.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <QtTest>

namespace {

// The main window with its input group at hand.
struct Window
{
    // Owns the program's folder; the form below is built from its program file, so the folder must
    // be declared, and so constructed, before the form.
    ProgramFolder folder;
    std::unique_ptr<TMainForm1> form;
    TListBox* list = nullptr;
    QWidget* panel = nullptr;
    QWidget* start = nullptr;
    QWidget* transfer = nullptr;

    Window()
    {
        // The profile is written before the form exists, so the form is only constructed once the
        // folder holds it.
        folder.writeProfile();
        form = std::make_unique<TMainForm1>(folder.programFile());
        // findChild returns null when no child carries the name, so these object names must match
        // the form's own widget names exactly.
        list = form->findChild<TListBox*>(QStringLiteral("ListBox1"));
        panel = form->findChild<QWidget*>(QStringLiteral("Panel11"));
        start = form->findChild<QWidget*>(QStringLiteral("Button10"));
        transfer = form->findChild<QWidget*>(QStringLiteral("Button11"));
    }
    // The panel shown and both start buttons off, or the reverse.
    bool emptyLook() const { return !panel->isHidden() && !start->isEnabled() && !transfer->isEnabled(); }
    // The reverse of emptyLook: a list with rows hides the panel and enables both start buttons.
    bool filledLook() const { return panel->isHidden() && start->isEnabled() && transfer->isEnabled(); }
};

// Drags the data onto the window over the middle of target, the way the window system
// delivers it, and drops it there. Returns whether the drop was taken.
bool dragAndDrop(QWidget* window, QWidget* target, const QMimeData& data)
{
    // Events go to the QWindow rather than to the target widget, so the window's own routing picks
    // the widget under the point, as it does for a real drag.
    QWindow* handle = window->windowHandle();
    // The centre of the target is turned into window coordinates, which is what the window's
    // routing expects.
    const QPoint at = target->mapTo(window, target->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    // A drag refused at enter or move never gets a drop, as with a real window system, so that
    // case reports false without sending one.
    if (!enter.isAccepted() || !move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    // Only an accepted copy counts as taken; a drop accepted as a move or a link still returns
    // false.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Files as a file manager drags them.
QMimeData* localFiles(const QStringList& paths)
{
    // The caller owns the returned object; the tests hold it in a unique_ptr.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers offer the names as text too, which an edit would take.
    data->setText(paths.join(QLatin1Char('\n')));
    return data;
}

// Watches the folder walk of a drop: a folder outside the tree, or one walked twice, is a stray
// (the walk gone wrong); the walk is kept from going below it, so a faulty walk still ends.
struct WalkGuard
{
    QStringList strays;
    // The callback captures this, so the guard must outlive every search made while it is
    // installed and must not be moved.
    WalkGuard(TSearchFile* search, const QString& tree)
    {
        search->setOnFindDir(
            [this, tree](QObject*, const QString& name, const TSearchFileData&, bool& skip, bool& ignoreSubDir) {
                // The trailing separator in the prefix keeps a sibling such as "<tree>2" from
                // counting as inside "<tree>".
                const bool inside = name == tree || name.startsWith(tree + QLatin1Char('/'));
                // A folder's first visit is recorded and the walk carries on into it as usual.
                if (inside && !walked.contains(name)) {
                    walked.insert(name);
                    return;
                }
                // Both flags are set, so the stray folder is neither taken nor descended into, and
                // even a looping walk runs out.
                strays << name;
                skip = true;
                ignoreSubDir = true;
            });
    }

private:
    // Full folder names already visited; a second visit to any of them counts as a stray.
    QSet<QString> walked;
};

// The drag data a file manager sends: the addresses as a text/uri-list, exactly as given.
QMimeData* uriList(const QStringList& addresses)
{
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), addresses.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    return data;
}

} // namespace

class TestInputList : public QObject
{
    Q_OBJECT
private slots:
    void dropsFillTheSortedList_data();
    void dropsFillTheSortedList();
    void intakeThatAddsNothingKeepsTheEmptyLook_data();
    void intakeThatAddsNothingKeepsTheEmptyLook();
    void droppedAddresses_data();
    void droppedAddresses();
    void namesThatAreNotUtf8KeepTheirBytes();
    void delEmptiesTheList();
    void commandLineAtFirstActivation();
    void dropEventsAnywhereOnTheWindow_data();
    void dropEventsAnywhereOnTheWindow();
    void dragsWithoutLocalFilesAreRefused();
    void awkwardNamesAndLongPaths();
    void linkCycleEnds();
    void errorInTheSearchKeepsWhatWasFound();
};

void TestInputList::dropsFillTheSortedList_data()
{
    // Entries here are names relative to the temporary folder; the test turns them into full
    // paths.
    QTest::addColumn<QStringList>("entries");      // made in a temporary folder
    QTest::addColumn<QList<QStringList>>("drops"); // one list of names per drop
    QTest::addColumn<QStringList>("rows");

    // Rows come out sorted whatever the order of the drops.
    QTest::newRow("b then a") << QStringList{"b.avi", "a.avi"} << QList<QStringList>{{"b.avi"}, {"a.avi"}}
                              << QStringList{"a.avi", "b.avi"};
    // A duplicate drop is kept as a second row, not merged.
    QTest::newRow("same file twice") << QStringList{"a.avi"} << QList<QStringList>{{"a.avi"}, {"a.avi"}}
                                     << QStringList{"a.avi", "a.avi"};
    // A dropped folder lists its sub-folders as rows beside the files, but not the dropped folder
    // itself; "top/sub" sorts before "top/sub/y.mp4", which sorts before "top/x.mp4".
    QTest::newRow("folder: sub-folders beside their files")
        << QStringList{"top/x.mp4", "top/sub/y.mp4"} << QList<QStringList>{{"top"}}
        << QStringList{"top/sub", "top/sub/y.mp4", "top/x.mp4"};
    // A folder dropped among files is searched in place, and the whole list is then sorted.
    QTest::newRow("folder among files") << QStringList{"m.avi", "top/x.mp4", "z.avi"}
                                        << QList<QStringList>{{"z.avi", "top", "m.avi"}}
                                        << QStringList{"m.avi", "top/x.mp4", "z.avi"};
    // Hidden entries are taken, and each folder along a deep path gets its own row.
    QTest::newRow("hidden and deep entries")
        << QStringList{"top/.hidden", "top/a/b/c/d.avi"} << QList<QStringList>{{"top"}}
        << QStringList{"top/.hidden", "top/a", "top/a/b", "top/a/b/c", "top/a/b/c/d.avi"};
    // Missing names, with or without a trailing separator, add nothing and do not stop the rest of
    // the drop.
    QTest::newRow("a missing path is skipped")
        << QStringList{"a.avi"} << QList<QStringList>{{"missing.avi", "a.avi", "gone/"}} << QStringList{"a.avi"};
    // Sorting ignores letter case and compares digit runs by value, so 1, 2, 10 rather than 1, 10,
    // 2.
    QTest::newRow("letter case ignored, numbers by value")
        << QStringList{"Clip10.avi", "clip2.avi", "CLIP1.avi"}
        << QList<QStringList>{{"Clip10.avi", "clip2.avi", "CLIP1.avi"}}
        << QStringList{"CLIP1.avi", "clip2.avi", "Clip10.avi"};
    // "top/" and "top//" are each searched as the folder, so x.mp4 appears twice, and the loose
    // a.avi, never dropped, does not appear.
    QTest::newRow("folder with a separator after it")
        << QStringList{"top/x.mp4", "a.avi"} << QList<QStringList>{{"top/", "top//"}}
        << QStringList{"top/x.mp4", "top/x.mp4"};
    // "top/." and "top/sub/.." both name top, so each search adds sub and x.mp4, giving four rows
    // sorted together.
    QTest::newRow("folder spelt with dots")
        << QStringList{"top/x.mp4", "top/sub/"} << QList<QStringList>{{"top/.", "top/sub/.."}}
        << QStringList{"top/sub", "top/sub", "top/x.mp4", "top/x.mp4"};
    // A drop merges into existing rows and re-sorts: c.avi from the first drop lands between b and
    // d beside its twin from the folder.
    QTest::newRow("folder dropped onto a list with rows")
        << QStringList{"top/b.avi", "top/d.avi", "top/c.avi"} << QList<QStringList>{{"top/c.avi"}, {"top"}}
        << QStringList{"top/b.avi", "top/c.avi", "top/c.avi", "top/d.avi"};
}

void TestInputList::dropsFillTheSortedList()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<QStringList>, drops);
    QFETCH(QStringList, rows);
    TempTree files(entries);
    Window window;
    for (const QStringList& drop : drops)
        window.form->DropFiles(files.paths(drop));
    // paths() maps relative names to full paths under the tree, in the given order.
    QCOMPARE(window.list->items(), files.paths(rows));
    QVERIFY(window.filledLook());
}

void TestInputList::intakeThatAddsNothingKeepsTheEmptyLook_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<bool>("asGiven"); // taken from /tmp as they are, not in the temporary folder
    QTest::newRow("empty folder") << QStringList{"empty"} << false;
    QTest::newRow("missing path") << QStringList{"missing.avi"} << false;
    QTest::newRow("missing path with a separator after it") << QStringList{"missing/"} << false;
    QTest::newRow("file with a separator after it") << QStringList{"a.avi/", "a.avi//"} << false;
    // The root in any spelling must add nothing and must not be walked; the guard reports it if it
    // is.
    QTest::newRow("the root") << QStringList{"/"} << false;
    QTest::newRow("the root twice over") << QStringList{"//"} << false;
    QTest::newRow("the root and a dot") << QStringList{"/."} << false;
    QTest::newRow("the root's parent") << QStringList{"/.."} << false;
    QTest::newRow("the root, a dot and a separator") << QStringList{"/./"} << false;
    // Relative from /tmp, ".." names the root, so this row is passed as given rather than put
    // under the tree.
    QTest::newRow("the parent of /tmp, relative") << QStringList{".."} << true;
    // Names holding NUL must be rejected whole, not cut short at the NUL and taken as the folder
    // or file before it.
    QTest::newRow("NUL after a folder") << QStringList{QStringLiteral("empty/") + QChar(0)} << false;
    QTest::newRow("NUL inside a file name")
        << QStringList{QStringLiteral("a.avi") + QChar(0) + QStringLiteral("junk")} << false;
    QTest::newRow("NUL after the root") << QStringList{QStringLiteral("/") + QChar(0)} << false;
    // A lone high surrogate cannot be turned into a file name, so the name is dropped.
    QTest::newRow("a half of a UTF-16 pair") << QStringList{QStringLiteral("a.avi") + QChar(0xD800)} << false;
    // An empty drop must leave the form as it was.
    QTest::newRow("nothing") << QStringList{} << false;
}

void TestInputList::intakeThatAddsNothingKeepsTheEmptyLook()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, asGiven);
    TempTree files({"empty/", "a.avi"});
    Window window;
    // Installed before the drop, so every folder the search enters passes through it.
    WalkGuard guard(window.form->SearchFile1, files.root());
    window.form->show();
    // The empty look must hold before any drop, so the final check shows the drop changed nothing.
    QVERIFY(window.emptyLook());
    // Relative paths are taken from /tmp, whose parent is the root.
    const QString before = QDir::currentPath();
    // The working folder is changed only around the drop and put back right after, so other tests
    // keep theirs.
    QVERIFY(QDir::setCurrent(QStringLiteral("/tmp")));
    window.form->DropFiles(asGiven ? dropped : files.paths(dropped));
    QDir::setCurrent(before);
    // On failure the message lists each stray folder, one per line.
    QVERIFY2(guard.strays.isEmpty(), qPrintable(guard.strays.join(QLatin1Char('\n'))));
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
    // isVisible needs the form shown, which is why show is called above rather than only checking
    // isHidden.
    QVERIFY(window.panel->isVisible());
}

void TestInputList::droppedAddresses_data()
{
    // "<tree>" stands for the temporary folder; rows are names in it, as bytes.
    QTest::addColumn<QStringList>("addresses");
    // Expected rows are byte strings, because some names are not valid UTF-8 and only their bytes
    // identify them.
    QTest::addColumn<QList<QByteArray>>("rows");
    using Rows = QList<QByteArray>;
    QTest::newRow("a file") << QStringList{"file://<tree>/a.avi"} << Rows{"a.avi"};
    // "localhost" counts as this machine; any other host name is refused.
    QTest::newRow("a file on this host") << QStringList{"file://localhost<tree>/a.avi"} << Rows{"a.avi"};
    QTest::newRow("a file on another host") << QStringList{"file://elsewhere<tree>/a.avi"} << Rows{};
    QTest::newRow("a folder") << QStringList{"file://<tree>/top"} << Rows{"top/x.mp4"};
    QTest::newRow("a folder with a separator after it") << QStringList{"file://<tree>/top/"} << Rows{"top/x.mp4"};
    QTest::newRow("a file with a separator after it") << QStringList{"file://<tree>/a.avi/"} << Rows{};
    QTest::newRow("a missing file with a separator after it") << QStringList{"file://<tree>/gone/"} << Rows{};
    // An escaped NUL anywhere rejects that address, while good addresses in the same drop are
    // still taken.
    QTest::newRow("NUL after a folder") << QStringList{"file://<tree>/top/%00"} << Rows{};
    QTest::newRow("NUL inside a file name") << QStringList{"file://<tree>/a.avi%00junk"} << Rows{};
    QTest::newRow("NUL among good paths")
        << QStringList{"file://<tree>/top/%00", "file://<tree>/a.avi", "file://<tree>/a.avi%00"} << Rows{"a.avi"};
    QTest::newRow("the root") << QStringList{"file:///"} << Rows{};
    QTest::newRow("the root twice over") << QStringList{"file:////"} << Rows{};
    QTest::newRow("the root and a dot") << QStringList{"file:///."} << Rows{};
    QTest::newRow("the root's parent") << QStringList{"file:///.."} << Rows{};
    QTest::newRow("the root, a dot and a separator") << QStringList{"file:///./"} << Rows{};
    QTest::newRow("escaped UTF-8") << QStringList{"file://<tree>/%E5%8B%95%E7%94%BB.avi"}
                                   << Rows{QString::fromUtf8("動画.avi").toUtf8()};
    // A single byte that is not UTF-8 must reach the file as that same byte.
    QTest::newRow("a byte that is not UTF-8") << QStringList{"file://<tree>/caf%E9.avi"} << Rows{"caf\xe9.avi"};
    QTest::newRow("Shift-JIS bytes") << QStringList{"file://<tree>/%93%AE%89%E6.avi"} << Rows{"\x93\xae\x89\xe6.avi"};
}

void TestInputList::droppedAddresses()
{
    QFETCH(QStringList, addresses);
    QFETCH(QList<QByteArray>, rows);
    // makeRaw creates files from raw byte names, which TempTree's list constructor cannot express.
    TempTree files({"a.avi", "top/x.mp4"});
    for (const QByteArray& name :
         {QByteArray("caf\xe9.avi"), QByteArray("\x93\xae\x89\xe6.avi"), QString::fromUtf8("動画.avi").toUtf8()})
        QVERIFY(files.makeRaw(name));
    Window window;
    WalkGuard guard(window.form->SearchFile1, files.root());
    window.form->show();
    // Events are only routed once the window is exposed and has its native handle.
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));

    // The placeholder is swapped for the real tree path before the bytes are built.
    addresses.replaceInStrings(QStringLiteral("<tree>"), files.root());
    std::unique_ptr<QMimeData> data(uriList(addresses));
    // Whether the drop was taken is not checked here; the rows and the look decide the result.
    dragAndDrop(window.form.get(), window.panel, *data);

    QVERIFY2(guard.strays.isEmpty(), qPrintable(guard.strays.join(QLatin1Char('\n'))));
    QStringList expected;
    for (const QByteArray& row : rows)
        expected << files.rawPath(row);
    QCOMPARE(window.list->items(), expected);
    // No rows means the empty look must stay; any row means the filled look.
    QVERIFY(rows.isEmpty() ? window.emptyLook() : window.filledLook());
}

void TestInputList::namesThatAreNotUtf8KeepTheirBytes()
{
    TempTree files;
    const QList<QByteArray> names{"raw/\x93\xae\x89\xe6.avi", "raw/caf\xe9.avi", "raw/new\nline.avi"};
    for (const QByteArray& name : names)
        QVERIFY(files.makeRaw(name));
    // What a person reads: the Shift-JIS name decoded, the Latin-1 one too, the line feed visible.
    const QStringList shown = files.paths({QString::fromUtf8("raw/caf\u00e9.avi"),
                                           QString::fromUtf8("raw/new␊line.avi"), QString::fromUtf8("raw/動画.avi")});

    // Found in their folder, and named one by one as the command line names them.
    for (const QStringList& dropped :
         {QStringList{files.path(QStringLiteral("raw"))},
          QStringList{files.rawPath(names[0]), files.rawPath(names[1]), files.rawPath(names[2])}}) {
        Window window;
        window.form->DropFiles(dropped);
        QCOMPARE(window.list->count(), 3);
        QList<QByteArray> bytes;
        QStringList readable;
        for (int row = 0; row < window.list->count(); ++row) {
            const QString text = window.list->itemText(row);
            // The row text itself must open the file, even though the name's bytes are not UTF-8.
            QVERIFY(Platform::fileExists(text));
            // value_or gives an empty array when encoding fails, so the comparison then fails
            // instead of throwing.
            bytes << Platform::encodeFileName(text).value_or(QByteArray());
            // The model's display text differs from itemText: it shows the readable form, while
            // itemText keeps the path.
            readable << window.list->itemModel()->data(window.list->itemModel()->index(row)).toString();
        }
        // Both sides are sorted because only content is checked here, not row order.
        std::sort(bytes.begin(), bytes.end());
        std::sort(readable.begin(), readable.end());
        QList<QByteArray> expected;
        for (const QByteArray& name : names)
            expected << Platform::encodeFileName(files.root()).value() + '/' + name;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(bytes, expected);
        QCOMPARE(readable, shown);
    }
}

void TestInputList::delEmptiesTheList()
{
    TempTree files({"top/a.avi", "b.avi"});
    Window window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    window.form->DropFiles(files.paths({"top", "b.avi"}));
    QCOMPARE(window.list->count(), 2);
    QVERIFY(window.filledLook());

    // Clicking Button5 clears every row at once.
    auto* del = window.form->findChild<TPCVFadeButton*>(QStringLiteral("Button5"));
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
    QVERIFY(window.panel->isVisible());
    // The panel's caption must come back after the list is emptied.
    QCOMPARE(window.panel->property("Caption").toString(), QString::fromUtf8("[ ここにファイルをドロップ(複数可) ]"));

    // And it fills again.
    window.form->DropFiles(files.paths({"b.avi"}));
    QCOMPARE(window.list->items(), files.paths({"b.avi"}));
    QVERIFY(window.filledLook());
}

void TestInputList::commandLineAtFirstActivation()
{
    TempTree files({"a.avi", "b.avi", "trips/x.mp4", "here/rel.avi"});
    const QString before = QDir::currentPath();
    // The working folder is "here", so the relative argument rel.avi names here/rel.avi.
    QVERIFY(QDir::setCurrent(files.path(QStringLiteral("here"))));
    Window window;
    // Argument 0 is the program itself and is not taken, though it exists.
    window.form->setCommandLine({window.folder.programFile(), files.path(QStringLiteral("b.avi")),
                                 files.path(QStringLiteral("missing.avi")), files.path(QStringLiteral("a.avi")),
                                 files.path(QStringLiteral("trips/")), QStringLiteral("rel.avi")});
    QVERIFY(window.emptyLook());
    // The command line is read on activation, not when it is set, so the look stays empty until
    // this call.
    activate(window.form.get());
    QDir::setCurrent(before);
    // Tag reads 1 after the first activation.
    QCOMPARE(window.form->Tag(), 1);
    // A named file stays as it was named, relative or not; a folder is searched from its full path.
    QCOMPARE(window.list->items(), files.paths({"a.avi", "b.avi", "trips/x.mp4"}) + QStringList{"rel.avi"});
    QVERIFY(window.filledLook());

    // Only the first activation takes the command line.
    TForm other;
    activate(&other);
    activate(window.form.get());
    QCOMPARE(window.list->count(), 4);
}

void TestInputList::dropEventsAnywhereOnTheWindow_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("listShown"); // the list, not the panel, lies on top
    // Each target is a different kind of widget, so drops must be taken wherever they land on the
    // window.
    QTest::newRow("drop panel") << "Panel11" << false;
    QTest::newRow("list") << "ListBox1" << true;
    QTest::newRow("save folder edit") << "C1_03" << false;
    QTest::newRow("thumbnail seconds") << "SpinEdit1" << false;
    QTest::newRow("settings group") << "Panel5" << false;
    QTest::newRow("a digit bar") << "DigitBar1" << false;
    QTest::newRow("header bar") << "Shape9" << false;
    QTest::newRow("start button") << "Button10" << false;
}

void TestInputList::dropEventsAnywhereOnTheWindow()
{
    QFETCH(QString, target);
    QFETCH(bool, listShown);
    // Two names equal but for letter case stand in the order they were dropped.
    TempTree files({"clips/Take.avi", "clips/take.avi", "clips/first.avi"});
    Window window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // With a row already present, the list is on top instead of the panel, and the drop lands on
    // the list.
    if (listShown)
        window.form->DropFiles(files.paths({"clips/first.avi"}));
    QWidget* widget = window.form->findChild<QWidget*>(target);
    QVERIFY(widget);

    std::unique_ptr<QMimeData> data(localFiles(files.paths({"clips/take.avi", "clips/Take.avi"})));
    // take.avi and Take.avi compare equal ignoring case, so they keep the order they were dropped
    // in.
    QVERIFY(dragAndDrop(window.form.get(), widget, *data));
    QStringList expected = files.paths({"clips/take.avi", "clips/Take.avi"});
    if (listShown)
        expected.prepend(files.path(QStringLiteral("clips/first.avi")));
    QCOMPARE(window.list->items(), expected);
    QVERIFY(window.filledLook());

    // Dropped in the reverse order, the pair lands at the end reversed, which shows the order
    // comes from the drop.
    data.reset(localFiles(files.paths({"clips/Take.avi", "clips/take.avi"})));
    QVERIFY(dragAndDrop(window.form.get(), widget, *data));
    QCOMPARE(window.list->count(), expected.size() + 2);
    QCOMPARE(window.list->itemText(window.list->count() - 2), files.path(QStringLiteral("clips/Take.avi")));
    QCOMPARE(window.list->itemText(window.list->count() - 1), files.path(QStringLiteral("clips/take.avi")));
}

void TestInputList::dragsWithoutLocalFilesAreRefused()
{
    Window window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // Text naming a local path is not a file drag and must be refused.
    QMimeData text;
    text.setText(QStringLiteral("/etc/hostname"));
    QMimeData web;
    // A URL that is not a local file must be refused too.
    web.setUrls({QUrl(QStringLiteral("https://example.org/clip.avi"))});
    for (const QMimeData* data : {&text, &web}) {
        QVERIFY(!dragAndDrop(window.form.get(), window.panel, *data));
        // The settings group is tried as well, since drops are taken away from the panel too.
        QVERIFY(!dragAndDrop(window.form.get(), window.form->findChild<QWidget*>(QStringLiteral("Panel5")), *data));
    }
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
}

void TestInputList::awkwardNamesAndLongPaths()
{
    QString longFolder;
    // Six folder names of sixty copies of one letter each, 'k' through 'p', add 366 characters,
    // pushing the full path past 259.
    for (int i = 0; i < 6; ++i)
        longFolder += QString(60, QLatin1Char('k' + i)) + QLatin1Char('/');
    const QStringList names{QString::fromUtf8("top/with blank.avi"), QString::fromUtf8("top/\"quoted\" 'too'.avi"),
                            QString::fromUtf8("top/line\nbreak.avi"), QString::fromUtf8("top/動画 ＆ 音楽.mp4"),
                            QStringLiteral("top/") + longFolder + QStringLiteral("deep.avi")};
    TempTree files(names);
    // Checks that the tree really holds a path longer than 259 characters.
    QVERIFY(files.path(names.last()).size() > 259);

    // Each named as a file.
    Window window;
    window.form->DropFiles(files.paths(names));
    // Punctuation before letters, a folder part by its name, Japanese after Latin letters.
    QCOMPARE(window.list->items(), files.paths({names[1], names[4], names[2], names[0], names[3]}));
    // The display text of row 2 shows the line feed as a visible ␊ sign.
    QCOMPARE(window.list->itemModel()->data(window.list->itemModel()->index(2)).toString(),
             files.path(QString::fromUtf8("top/line␊break.avi")));

    // And found in their folder.
    Window searched;
    // A folder search also lists the long path's folders as rows, so only containment is checked,
    // not the exact list.
    searched.form->DropFiles(files.paths({"top"}));
    for (const QString& name : names)
        QVERIFY2(searched.list->items().contains(files.path(name)), qPrintable(name));
}

void TestInputList::linkCycleEnds()
{
    TempTree files({"top/a.avi", "top/sub/b.avi"});
    // The link inside top/sub points back at top, forming a cycle.
    QVERIFY(QFile::link(files.path(QStringLiteral("top")), files.path(QStringLiteral("top/sub/again"))));
    Window window;
    window.form->DropFiles(files.paths({"top"}));
    // The link is listed as a row but not followed, so the search ends.
    QCOMPARE(window.list->items(), files.paths({"top/a.avi", "top/sub", "top/sub/again", "top/sub/b.avi"}));

    // A link to a folder dropped itself is searched like the folder; links below it are not.
    window.form->DropFiles(files.paths({"top/sub/again"}));
    // Four rows from the first drop plus four found through the link.
    QCOMPARE(window.list->count(), 8);
    for (const char* name : {"again/a.avi", "again/sub", "again/sub/again", "again/sub/b.avi"})
        QVERIFY(window.list->items().contains(files.path(QStringLiteral("top/sub/") + QLatin1String(name))));
}

void TestInputList::errorInTheSearchKeepsWhatWasFound()
{
    TempTree files({"top/a.avi", "top/b.avi", "c.avi"});
    // Records the text of each modal box shown while it exists.
    ModalBoxRecorder boxes;
    Window window;
    // A folder handler that fails, as an error in any handler would.
    window.form->SearchFile1->setOnFindDir(
        [](QObject*, const QString&, const TSearchFileData&, bool&, bool&) { throw std::runtime_error("disk gone"); });
    // The error on top stops the intake, so the second c.avi is never added.
    window.form->DropFiles(files.paths({"c.avi", "top", "c.avi"}));
    // The message box shows the exception text with a full stop appended.
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("disk gone.")});
    // Rows found before the error stay in the list.
    QCOMPARE(window.list->items(), files.paths({"c.avi"}));
    QVERIFY(window.filledLook());
    // The search is left not busy, so a later drop can run.
    QVERIFY(!window.form->SearchFile1->Busy());
}

KAVETTA_TEST_MAIN(TestInputList)
#include "test_input_list.moc"
