#include "fade_button.h"
#include "main_form.h"
#include "program_folder.h"
#include "recorders.h"
#include "search_file.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

// Folders and files in a temporary folder: names ending in "/" are folders, the others files.
class Files
{
public:
    explicit Files(const QStringList& entries = {})
    {
        for (const QString& entry : entries)
            make(entry);
    }
    void make(const QString& entry) const
    {
        const QString full = path(entry);
        if (entry.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(full);
            return;
        }
        QDir().mkpath(QFileInfo(full).path());
        QFile file(full);
        if (file.open(QIODevice::WriteOnly))
            file.write("clip");
    }
    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    QStringList paths(const QStringList& relatives) const
    {
        QStringList result;
        for (const QString& relative : relatives)
            result << (relative.startsWith(QLatin1Char('/')) ? relative : path(relative));
        return result;
    }

private:
    QTemporaryDir m_dir;
};

// The main window with its input group at hand.
struct Window
{
    ProgramFolder folder;
    std::unique_ptr<TMainForm1> form;
    TListBox* list = nullptr;
    QWidget* panel = nullptr;
    QWidget* start = nullptr;
    QWidget* transfer = nullptr;

    Window()
    {
        folder.writeProfile();
        form = std::make_unique<TMainForm1>(folder.programFile());
        list = form->findChild<TListBox*>(QStringLiteral("ListBox1"));
        panel = form->findChild<QWidget*>(QStringLiteral("Panel11"));
        start = form->findChild<QWidget*>(QStringLiteral("Button10"));
        transfer = form->findChild<QWidget*>(QStringLiteral("Button11"));
    }
    // The panel shown and both start buttons off, or the reverse.
    bool emptyLook() const { return !panel->isHidden() && !start->isEnabled() && !transfer->isEnabled(); }
    bool filledLook() const { return panel->isHidden() && start->isEnabled() && transfer->isEnabled(); }
};

void activate(QWidget* window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}

// Drags the data onto the window over the middle of target, the way the window system
// delivers it, and drops it there. Returns whether the drop was taken.
bool dragAndDrop(QWidget* window, QWidget* target, const QMimeData& data)
{
    QWindow* handle = window->windowHandle();
    const QPoint at = target->mapTo(window, target->rect().center());
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    if (!enter.isAccepted() || !move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

// Files as a file manager drags them.
QMimeData* localFiles(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers offer the names as text too, which an edit would take.
    data->setText(paths.join(QLatin1Char('\n')));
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
    QTest::addColumn<QStringList>("entries");      // made in a temporary folder
    QTest::addColumn<QList<QStringList>>("drops"); // one list of names per drop
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("b then a") << QStringList{"b.avi", "a.avi"} << QList<QStringList>{{"b.avi"}, {"a.avi"}}
                              << QStringList{"a.avi", "b.avi"};
    QTest::newRow("same file twice") << QStringList{"a.avi"} << QList<QStringList>{{"a.avi"}, {"a.avi"}}
                                     << QStringList{"a.avi", "a.avi"};
    QTest::newRow("folder: sub-folders beside their files")
        << QStringList{"top/x.mp4", "top/sub/y.mp4"} << QList<QStringList>{{"top"}}
        << QStringList{"top/sub", "top/sub/y.mp4", "top/x.mp4"};
    QTest::newRow("folder among files") << QStringList{"m.avi", "top/x.mp4", "z.avi"}
                                        << QList<QStringList>{{"z.avi", "top", "m.avi"}}
                                        << QStringList{"m.avi", "top/x.mp4", "z.avi"};
    QTest::newRow("hidden and deep entries")
        << QStringList{"top/.hidden", "top/a/b/c/d.avi"} << QList<QStringList>{{"top"}}
        << QStringList{"top/.hidden", "top/a", "top/a/b", "top/a/b/c", "top/a/b/c/d.avi"};
    QTest::newRow("a missing path is skipped")
        << QStringList{"a.avi"} << QList<QStringList>{{"missing.avi", "a.avi", "gone/"}} << QStringList{"a.avi"};
    QTest::newRow("letter case ignored, numbers by value")
        << QStringList{"Clip10.avi", "clip2.avi", "CLIP1.avi"}
        << QList<QStringList>{{"Clip10.avi", "clip2.avi", "CLIP1.avi"}}
        << QStringList{"CLIP1.avi", "clip2.avi", "Clip10.avi"};
    QTest::newRow("folder dropped onto a list with rows")
        << QStringList{"top/b.avi", "top/d.avi", "top/c.avi"} << QList<QStringList>{{"top/c.avi"}, {"top"}}
        << QStringList{"top/b.avi", "top/c.avi", "top/c.avi", "top/d.avi"};
}

void TestInputList::dropsFillTheSortedList()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<QStringList>, drops);
    QFETCH(QStringList, rows);
    Files files(entries);
    Window window;
    for (const QStringList& drop : drops)
        window.form->DropFiles(files.paths(drop));
    QCOMPARE(window.list->items(), files.paths(rows));
    QVERIFY(window.filledLook());
}

void TestInputList::intakeThatAddsNothingKeepsTheEmptyLook_data()
{
    QTest::addColumn<QStringList>("dropped");
    QTest::newRow("empty folder") << QStringList{"empty"};
    QTest::newRow("missing path") << QStringList{"missing.avi"};
    QTest::newRow("the root") << QStringList{"/"};
    QTest::newRow("the root twice over") << QStringList{"//"};
    QTest::newRow("nothing") << QStringList{};
}

void TestInputList::intakeThatAddsNothingKeepsTheEmptyLook()
{
    QFETCH(QStringList, dropped);
    Files files({"empty/"});
    Window window;
    window.form->show();
    QVERIFY(window.emptyLook());
    window.form->DropFiles(files.paths(dropped));
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
    QVERIFY(window.panel->isVisible());
}

void TestInputList::delEmptiesTheList()
{
    Files files({"top/a.avi", "b.avi"});
    Window window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    window.form->DropFiles(files.paths({"top", "b.avi"}));
    QCOMPARE(window.list->count(), 2);
    QVERIFY(window.filledLook());

    auto* del = window.form->findChild<TPCVFadeButton*>(QStringLiteral("Button5"));
    QTest::mouseClick(del, Qt::LeftButton);
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
    QVERIFY(window.panel->isVisible());
    QCOMPARE(window.panel->property("Caption").toString(), QString::fromUtf8("[ ここにファイルをドロップ(複数可) ]"));

    // And it fills again.
    window.form->DropFiles(files.paths({"b.avi"}));
    QCOMPARE(window.list->items(), files.paths({"b.avi"}));
    QVERIFY(window.filledLook());
}

void TestInputList::commandLineAtFirstActivation()
{
    Files files({"a.avi", "b.avi", "trips/x.mp4", "here/rel.avi"});
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(files.path(QStringLiteral("here"))));
    Window window;
    // Argument 0 is the program itself and is not taken, though it exists.
    window.form->setCommandLine({window.folder.programFile(), files.path(QStringLiteral("b.avi")),
                                 files.path(QStringLiteral("missing.avi")), files.path(QStringLiteral("a.avi")),
                                 files.path(QStringLiteral("trips/")), QStringLiteral("rel.avi")});
    QVERIFY(window.emptyLook());
    activate(window.form.get());
    QDir::setCurrent(before);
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
    Files files({"clips/Take.avi", "clips/take.avi", "clips/first.avi"});
    Window window;
    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    if (listShown)
        window.form->DropFiles(files.paths({"clips/first.avi"}));
    QWidget* widget = window.form->findChild<QWidget*>(target);
    QVERIFY(widget);

    std::unique_ptr<QMimeData> data(localFiles(files.paths({"clips/take.avi", "clips/Take.avi"})));
    QVERIFY(dragAndDrop(window.form.get(), widget, *data));
    QStringList expected = files.paths({"clips/take.avi", "clips/Take.avi"});
    if (listShown)
        expected.prepend(files.path(QStringLiteral("clips/first.avi")));
    QCOMPARE(window.list->items(), expected);
    QVERIFY(window.filledLook());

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
    QMimeData text;
    text.setText(QStringLiteral("/etc/hostname"));
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/clip.avi"))});
    for (const QMimeData* data : {&text, &web}) {
        QVERIFY(!dragAndDrop(window.form.get(), window.panel, *data));
        QVERIFY(!dragAndDrop(window.form.get(), window.form->findChild<QWidget*>(QStringLiteral("Panel5")), *data));
    }
    QCOMPARE(window.list->count(), 0);
    QVERIFY(window.emptyLook());
}

void TestInputList::awkwardNamesAndLongPaths()
{
    QString longFolder;
    for (int i = 0; i < 6; ++i)
        longFolder += QString(60, QLatin1Char('k' + i)) + QLatin1Char('/');
    const QStringList names{QString::fromUtf8("top/with blank.avi"), QString::fromUtf8("top/\"quoted\" 'too'.avi"),
                            QString::fromUtf8("top/line\nbreak.avi"), QString::fromUtf8("top/動画 ＆ 音楽.mp4"),
                            QStringLiteral("top/") + longFolder + QStringLiteral("deep.avi")};
    Files files(names);
    QVERIFY(files.path(names.last()).size() > 259);

    // Each named as a file.
    Window window;
    window.form->DropFiles(files.paths(names));
    QStringList expected = files.paths(names);
    std::sort(expected.begin(), expected.end(),
              [&](const QString& a, const QString& b) { return window.list->itemModel()->lessThan(a, b); });
    QCOMPARE(window.list->items(), expected);

    // And found in their folder.
    Window searched;
    searched.form->DropFiles(files.paths({"top"}));
    for (const QString& name : names)
        QVERIFY2(searched.list->items().contains(files.path(name)), qPrintable(name));
}

void TestInputList::linkCycleEnds()
{
    Files files({"top/a.avi", "top/sub/b.avi"});
    QVERIFY(QFile::link(files.path(QStringLiteral("top")), files.path(QStringLiteral("top/sub/again"))));
    Window window;
    window.form->DropFiles(files.paths({"top"}));
    QCOMPARE(window.list->items(), files.paths({"top/a.avi", "top/sub", "top/sub/again", "top/sub/b.avi"}));

    // A link to a folder dropped itself is searched like the folder; links below it are not.
    window.form->DropFiles(files.paths({"top/sub/again"}));
    QCOMPARE(window.list->count(), 8);
    for (const char* name : {"again/a.avi", "again/sub", "again/sub/again", "again/sub/b.avi"})
        QVERIFY(window.list->items().contains(files.path(QStringLiteral("top/sub/") + QLatin1String(name))));
}

void TestInputList::errorInTheSearchKeepsWhatWasFound()
{
    Files files({"top/a.avi", "top/b.avi", "c.avi"});
    ModalBoxRecorder boxes;
    Window window;
    // A folder handler that fails, as an error in any handler would.
    window.form->SearchFile1->setOnFindDir(
        [](QObject*, const QString&, const TSearchFileData&, bool&, bool&) { throw std::runtime_error("disk gone"); });
    window.form->DropFiles(files.paths({"c.avi", "top", "c.avi"}));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("disk gone.")});
    QCOMPARE(window.list->items(), files.paths({"c.avi"}));
    QVERIFY(window.filledLook());
    QVERIFY(!window.form->SearchFile1->Busy());
}

KAVETTA_TEST_MAIN(TestInputList)
#include "test_input_list.moc"
