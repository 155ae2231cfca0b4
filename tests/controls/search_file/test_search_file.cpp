/*
 * Exercises TSearchFile and TSearchDir against small folder trees built fresh in a temporary
 * folder for each test. Tree creates entries below a "top" folder and turns full paths back into
 * names relative to it. Recorder hooks a TSearchFile's find and find-folder callbacks, stores
 * those relative names in report order and passes the flags on to optional per-test handlers. Each
 * test sets the directory, recursion and mask, calls Search() and compares what was reported.
 * sorted() makes comparisons order-free, while depth() and parentOf() check the order of the walk.
 */
#include "search_dir.h"
#include "search_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>
#include <unistd.h>

namespace {

// A folder tree in a temporary folder: names ending in "/" are folders, the others files.
class Tree
{
public:
    // Creates each entry below "top/": a trailing slash makes a folder, otherwise the parent
    // folders are made first and the file gets its own name as content, so no test file is empty.
    explicit Tree(const QStringList& entries)
    {
        for (const QString& entry : entries) {
            // filePath joins onto the temporary folder, so "sub/deeper/c.avi" becomes
            // ".../top/sub/deeper/c.avi".
            const QString path = m_dir.filePath(QStringLiteral("top/") + entry);
            if (entry.endsWith(QLatin1Char('/'))) {
                QDir().mkpath(path);
            } else {
                // QFile cannot create a file in a folder that does not exist; mkpath also succeeds
                // when the folders are already there.
                QDir().mkpath(QFileInfo(path).path());
                QFile file(path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(entry.toUtf8());
            }
        }
        // Makes sure top exists even for an empty entry list, so every test has a real folder to
        // start from.
        QDir().mkpath(top());
    }
    QString top() const { return m_dir.filePath(QStringLiteral("top")); }
    // A plain string join with no normalising, so tree.path("missing") names a path that does not
    // exist, which the missing-folder test relies on.
    QString path(const QString& relative) const { return top() + QLatin1Char('/') + relative; }
    // A name below top, relative to it ("" for top itself).
    QString relative(const QString& path) const { return path == top() ? QString() : path.mid(top().size() + 1); }

private:
    // Owns the temporary folder, which is deleted with everything below it when the Tree is
    // destroyed, so a Tree must outlive every search over it.
    QTemporaryDir m_dir;
};

// What a search reported, below the tree's top.
struct Recorder
{
    // Borrowed reference used to turn reported full paths into relative names; the Tree must
    // outlive the Recorder.
    const Tree& tree;
    // Relative names from the find callback, in the order they were reported.
    QStringList found;
    // Relative names from the find-folder callback, in report order; the top folder itself shows
    // up as an empty string.
    QStringList folders;
    // Optional per-test handler, run after the name is recorded; setting go to false asks the
    // search to stop.
    std::function<void(const QString&, bool&)> onFind;
    // Optional per-test handler for folders; it gets the callback's skip and ignoreSubDir flags by
    // reference so it can set them.
    std::function<void(const QString&, bool& skip, bool& ignoreSubDir)> onFindDir;

    // Both lambdas capture this, so the Recorder must keep its address and outlive the search.
    // Names are recorded before the handler runs, so the entry that stops a search is still
    // counted.
    void attach(TSearchFile& search)
    {
        search.setOnFind([this](QObject* sender, const QString& name, const TSearchFileData&, bool& go) {
            // On failure QVERIFY only returns from the lambda, but the test is still marked
            // failed; the sender must be the search object itself.
            QVERIFY(qobject_cast<TSearchFile*>(sender));
            found << tree.relative(name);
            if (onFind)
                onFind(tree.relative(name), go);
        });
        search.setOnFindDir([this](QObject*, const QString& name, const TSearchFileData&, bool& skip, bool& ignore) {
            folders << tree.relative(name);
            if (onFindDir)
                onFindDir(tree.relative(name), skip, ignore);
        });
    }
};

// Shared layout: "other/" is an empty folder and ".hidden" checks that dot names are reported like
// any other. Searched recursively it gives seven entries (four at the top, sub/b.avi, sub/deeper,
// sub/deeper/c.avi) and four folders counting top.
const QStringList kTree{"a.avi", ".hidden", "sub/b.avi", "sub/deeper/c.avi", "other/"};

// Takes the list by value, so the caller's list, whose order some tests check, is left as it was.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Number of path components: "" (top) is 0, "sub" is 1, "sub/deeper" is 2.
int depth(const QString& relative)
{
    return relative.isEmpty() ? 0 : int(relative.count(QLatin1Char('/'))) + 1;
}

// Folder part of a relative name: "sub/deeper/c.avi" gives "sub/deeper" and "a.avi" gives ""
// (top).
QString parentOf(const QString& relative)
{
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : relative.left(slash);
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that QtTest runs the
// slot of the same name with.
class TestSearchFile : public QObject
{
    Q_OBJECT
private slots:
    void reportsMatchingEntries_data();
    void reportsMatchingEntries();
    void walksBreadthFirstAndListsInWalkOrder();
    void stopEndsTheSearch();
    void skipAndIgnoreSubDir_data();
    void skipAndIgnoreSubDir();
    void busySearchReturnsAtOnce();
    void withoutOnFindNothingRuns();
    void missingFolderReportsNothing_data();
    void missingFolderReportsNothing();
    void walkerReportsItsTopFirst();
    void linkToFolderIsReportedButNotEntered();
    void awkwardNamesAndLongPaths();
    void handlerErrorPassesOnAndClearsBusy();
    void unreadableFolderContributesNothing();
    void relativeDirectoryIsMadeAbsolute();
};

// The rows show that an empty mask and "*.*" both match every name, including dot names and folder
// names without a dot. Matching ignores case ("?.AVI", "B.avi", "SUB"), and a matching folder is
// reported as a found entry.
void TestSearchFile::reportsMatchingEntries_data()
{
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");
    const QStringList avis{"a.avi", "sub/b.avi", "sub/deeper/c.avi"};
    QTest::newRow("recursive, every name")
        << true << "" << QStringList{"a.avi", ".hidden", "sub", "other", "sub/b.avi", "sub/deeper", "sub/deeper/c.avi"};
    QTest::newRow("recursive, *.*") << true << "*.*"
                                    << QStringList{"a.avi",      ".hidden",         "sub", "other", "sub/b.avi",
                                                   "sub/deeper", "sub/deeper/c.avi"};
    QTest::newRow("recursive, *.avi") << true << "*.avi" << avis;
    QTest::newRow("recursive, ?.AVI") << true << "?.AVI" << avis;
    QTest::newRow("recursive, one name") << true << "B.avi" << QStringList{"sub/b.avi"};
    QTest::newRow("top only, every name") << false << "" << QStringList{"a.avi", ".hidden", "sub", "other"};
    QTest::newRow("top only, *.avi") << false << "*.avi" << QStringList{"a.avi"};
    // Folders are matched against the mask too: without recursion, "SUB" finds the folder sub.
    QTest::newRow("top only, a folder's name") << false << "SUB" << QStringList{"sub"};
}

void TestSearchFile::reportsMatchingEntries()
{
    QFETCH(bool, recursive);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    Tree tree(kTree);
    TSearchFile search;
    // Aggregate initialisation: the tree reference, then empty found and folders lists and no
    // handlers.
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(recursive);
    search.setSearchName(mask);
    // Search() returns true here because no handler stopped the walk.
    QVERIFY(search.Search());
    QCOMPARE(sorted(recorder.found), sorted(expected));
    // The find-folder callback fires only in recursive searches; a top-only search reports no
    // folders at all, not even the top.
    QCOMPARE(recorder.folders.isEmpty(), !recursive);
    QVERIFY(!search.Busy());
}

void TestSearchFile::walksBreadthFirstAndListsInWalkOrder()
{
    // Two empty folders at different depths, so they show up in the folder order but list no
    // entries.
    Tree tree({"a.avi", "sub/b.avi", "sub/deeper/c.avi", "sub/deeper/deepest/", "other/d.avi", "other/x/"});
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(true);
    QVERIFY(search.Search());

    // Folders: the top first, then level by level.
    QCOMPARE(sorted(recorder.folders), sorted({"", "sub", "other", "sub/deeper", "other/x", "sub/deeper/deepest"}));
    // The top folder is reported first, as an empty relative name.
    QCOMPARE(recorder.folders.first(), QString());
    // Depths never drop along the folder list. A breadth-first walk keeps this; a depth-first one
    // would report sub/deeper before other and fail.
    for (int i = 1; i < recorder.folders.size(); ++i)
        QVERIFY2(depth(recorder.folders.at(i - 1)) <= depth(recorder.folders.at(i)),
                 qPrintable(recorder.folders.join(u',')));

    // Entries: one folder's listing after the other, in the walk's order.
    QStringList listed;
    // Collapses runs of entries with the same parent into one folder name. If two listings were
    // interleaved, a folder would appear twice and the comparison below would fail.
    for (const QString& name : qAsConst(recorder.found)) {
        if (listed.isEmpty() || listed.last() != parentOf(name))
            listed << parentOf(name);
    }
    // The expected listing order is the folder order from the find-folder callback.
    QStringList walked = recorder.folders;
    walked.removeAll(QStringLiteral("other/x")); // empty folders list nothing
    walked.removeAll(QStringLiteral("sub/deeper/deepest"));
    QCOMPARE(listed, walked);
    // A full path each: the folder, a separator, the name.
    QVERIFY(recorder.found.contains(QStringLiteral("sub/deeper/c.avi")));
}

void TestSearchFile::stopEndsTheSearch()
{
    Tree tree(kTree);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    // Stops at the very first entry reported.
    recorder.onFind = [](const QString&, bool& go) { go = false; };
    search.setDirectory(tree.top());
    search.setRecursive(true);
    // A stopped search returns false, and exactly one entry was reported, so the stop takes effect
    // at once rather than after the current folder.
    QVERIFY(!search.Search());
    QCOMPARE(recorder.found.size(), 1);
    QVERIFY(!search.Busy());

    // The next search starts afresh.
    recorder.onFind = nullptr;
    recorder.found.clear();
    QVERIFY(search.Search());
    // Seven is kTree's full recursive count, so nothing from the stopped run carries over.
    QCOMPARE(recorder.found.size(), 7);
}

// skip drops a folder's own entries but still walks its subfolders; ignoreSubDir keeps its entries
// but walks nothing below it. With both, only the top entries remain, and sub is still there
// because top lists it.
void TestSearchFile::skipAndIgnoreSubDir_data()
{
    QTest::addColumn<bool>("skip");
    QTest::addColumn<bool>("ignoreSubDir");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("skip sub: its entries out, below it still walked")
        << true << false << QStringList{"a.avi", ".hidden", "sub", "other", "sub/deeper/c.avi"};
    QTest::newRow("ignore below sub: its own entries, nothing below")
        << false << true << QStringList{"a.avi", ".hidden", "sub", "other", "sub/b.avi", "sub/deeper"};
    QTest::newRow("both") << true << true << QStringList{"a.avi", ".hidden", "sub", "other"};
}

void TestSearchFile::skipAndIgnoreSubDir()
{
    QFETCH(bool, skip);
    QFETCH(bool, ignoreSubDir);
    QFETCH(QStringList, expected);
    Tree tree(kTree);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    recorder.onFindDir = [&](const QString& name, bool& s, bool& i) {
        // Both flags arrive false for every folder, so one folder's choice never carries into the
        // next callback.
        QVERIFY(!s && !i);
        if (name == QLatin1String("sub")) {
            s = skip;
            i = ignoreSubDir;
        }
    };
    search.setDirectory(tree.top());
    search.setRecursive(true);
    QVERIFY(search.Search());
    QCOMPARE(sorted(recorder.found), sorted(expected));
    // sub/deeper reaches the folder callback only when walking below sub was allowed.
    QCOMPARE(recorder.folders.contains(QStringLiteral("sub/deeper")), !ignoreSubDir);
}

void TestSearchFile::busySearchReturnsAtOnce()
{
    Tree tree(kTree);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    QList<bool> nested;
    // Each entry calls Search() again on the same object while it is still busy.
    recorder.onFind = [&](const QString&, bool&) {
        QVERIFY(search.Busy());
        nested << search.Search();
    };
    search.setDirectory(tree.top());
    QVERIFY(search.Search());
    // The search is not recursive by default, so the four top entries each see a nested Search()
    // that returns false.
    QCOMPARE(nested, QList<bool>(4, false));
    QCOMPARE(recorder.found.size(), 4); // the nested calls reported nothing

    // TSearchDir behaves the same way: its callback fires once per folder, and each nested
    // Search() returns false.
    TSearchDir walker;
    walker.setBaseDir(tree.top());
    QList<bool> nestedWalks;
    walker.setOnFind(
        [&](QObject*, const QString&, const TSearchFileData&, bool&, bool&) { nestedWalks << walker.Search(); });
    QVERIFY(walker.Search());
    QCOMPARE(nestedWalks, QList<bool>(4, false)); // top, sub, other, sub/deeper
    // Busy is cleared once the outer walk ends.
    QVERIFY(!walker.Busy());
}

// Without a find callback, Search() returns false and does not walk at all, so the folder callback
// is never called. TSearchDir without a callback fails in the same way.
void TestSearchFile::withoutOnFindNothingRuns()
{
    Tree tree(kTree);
    TSearchFile search;
    int folders = 0;
    search.setOnFindDir([&](QObject*, const QString&, const TSearchFileData&, bool&, bool&) { ++folders; });
    search.setDirectory(tree.top());
    search.setRecursive(true);
    QVERIFY(!search.Search());
    QCOMPARE(folders, 0);

    TSearchDir walker;
    walker.setBaseDir(tree.top());
    QVERIFY(!walker.Search());
}

// Rows cover a path that does not exist, a path naming a file, and an empty path, in both top-only
// and recursive searches.
void TestSearchFile::missingFolderReportsNothing_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("recursive");
    QTest::newRow("missing, recursive") << "missing" << true;
    QTest::newRow("missing, top only") << "missing" << false;
    QTest::newRow("a file, recursive") << "a.avi" << true;
    QTest::newRow("a file, top only") << "a.avi" << false;
    QTest::newRow("empty, recursive") << "" << true;
    QTest::newRow("empty, top only") << "" << false; // not the root
}

void TestSearchFile::missingFolderReportsNothing()
{
    QFETCH(QString, directory);
    QFETCH(bool, recursive);
    Tree tree(kTree);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    // An empty directory is passed on unchanged; joining it to top would name top itself.
    search.setDirectory(directory.isEmpty() ? directory : tree.path(directory));
    search.setRecursive(recursive);
    // For TSearchFile a missing start is an empty but complete search and returns true. TSearchDir
    // below returns false instead, without calling its callback.
    QVERIFY(search.Search());
    QCOMPARE(recorder.found, QStringList());

    TSearchDir walker;
    int calls = 0;
    walker.setOnFind([&](QObject*, const QString&, const TSearchFileData&, bool&, bool&) { ++calls; });
    walker.setBaseDir(tree.path(QStringLiteral("missing")));
    QVERIFY(!walker.Search());
    QCOMPARE(calls, 0);
}

void TestSearchFile::walkerReportsItsTopFirst()
{
    Tree tree(kTree);
    TSearchDir walker;
    QStringList names;
    walker.setOnFind([&](QObject* sender, const QString& name, const TSearchFileData&, bool&, bool& go) {
        QCOMPARE(sender, &walker);
        names << name;
        go = false; // the top folder only
    });
    // The base path contains "..", yet the reported name equals tree.top(), so the start folder is
    // reported in a normalised form.
    walker.setBaseDir(tree.top() + QStringLiteral("/sub/.."));
    QVERIFY(!walker.Search());
    QCOMPARE(names, QStringList{tree.top()});

    // The root, which names no entry of its own, is reported as well.
    names.clear();
    walker.setBaseDir(QStringLiteral("/"));
    QVERIFY(!walker.Search());
    QCOMPARE(names, QStringList{QStringLiteral("/")});
}

void TestSearchFile::linkToFolderIsReportedButNotEntered()
{
    Tree tree({"a.avi", "sub/b.avi"});
    // A cycle: each link points back up to the top.
    QVERIFY(QFile::link(tree.top(), tree.path(QStringLiteral("loop"))));
    QVERIFY(QFile::link(tree.top(), tree.path(QStringLiteral("sub/up"))));
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(true);
    // Links are reported as entries ("loop", "sub/up") but never walked as folders, so the cycle
    // cannot recurse; only "" and "sub" reach the folder callback.
    QVERIFY(search.Search());
    QCOMPARE(sorted(recorder.found), sorted({"a.avi", "loop", "sub", "sub/b.avi", "sub/up"}));
    QCOMPARE(sorted(recorder.folders), sorted({"", "sub"}));

    // Named itself, a link to a folder is searched like the folder.
    recorder.found.clear();
    // Starting at the link itself, the target's top-level entries are listed under the link's own
    // path.
    search.setDirectory(tree.path(QStringLiteral("loop")));
    search.setRecursive(false);
    QVERIFY(search.Search());
    QCOMPARE(sorted(recorder.found), sorted({"loop/a.avi", "loop/loop", "loop/sub"}));
}

void TestSearchFile::awkwardNamesAndLongPaths()
{
    QString longFolder;
    // Eight components of 60 characters plus a slash make 488 characters of folders, which pushes
    // the full path past 500 (checked below).
    for (int i = 0; i < 8; ++i)
        longFolder += QString(60, QLatin1Char('a' + i)) + QLatin1Char('/');
    const QStringList names{QString::fromUtf8("with blank.avi"),  QString::fromUtf8("\"quoted\" 'too'.avi"),
                            QString::fromUtf8("line\nbreak.avi"), QString::fromUtf8("動画 ＆ 音楽.mp4"),
                            QString::fromUtf8("tab\there.avi"),   longFolder + QStringLiteral("deep.avi")};
    Tree tree(names);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(true);
    search.setSearchName(QStringLiteral("*.*"));
    QVERIFY(search.Search());
    // Each awkward name must be found exactly as it was created, including the one with a line
    // break.
    for (const QString& name : names)
        QVERIFY2(recorder.found.contains(name), qPrintable(name));
    QVERIFY(tree.path(names.last()).size() > 500);
}

void TestSearchFile::handlerErrorPassesOnAndClearsBusy()
{
    Tree tree(kTree);
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(true);
    recorder.onFindDir = [](const QString& name, bool&, bool&) {
        if (name == QLatin1String("sub"))
            throw std::runtime_error("handler failed");
    };
    // An exception thrown by a handler passes out of Search(), and Busy() is cleared anyway, so
    // the next Search() runs a full walk again.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, search.Search());
    QVERIFY(!search.Busy());
    recorder.onFindDir = nullptr;
    recorder.found.clear();
    QVERIFY(search.Search());
    QCOMPARE(recorder.found.size(), 7);
}

void TestSearchFile::unreadableFolderContributesNothing()
{
    // The superuser ignores permissions, so the folder would stay readable and the expectation
    // below would not hold.
    if (::geteuid() == 0)
        QSKIP("the superuser reads every folder");
    Tree tree({"a.avi", "closed/inside.avi", "open/b.avi"});
    // Removes every permission from "closed": top still lists it, but its contents cannot be read.
    QVERIFY(QFile::setPermissions(tree.path(QStringLiteral("closed")), QFileDevice::Permissions()));
    TSearchFile search;
    Recorder recorder{tree, {}, {}, {}, {}};
    recorder.attach(search);
    search.setDirectory(tree.top());
    search.setRecursive(true);
    const bool result = search.Search();
    // Restores owner permissions before any check, so a failing check cannot leave behind a folder
    // that QTemporaryDir is unable to remove.
    QFile::setPermissions(tree.path(QStringLiteral("closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(result);
    // The unreadable folder adds no entries and does not make the search fail.
    QCOMPARE(sorted(recorder.found), sorted({"a.avi", "closed", "open", "open/b.avi"}));
}

void TestSearchFile::relativeDirectoryIsMadeAbsolute()
{
    Tree tree(kTree);
    const QString before = QDir::currentPath();
    // The relative directories below are resolved against this current folder.
    QVERIFY(QDir::setCurrent(tree.path(QStringLiteral("sub"))));
    TSearchFile search;
    QStringList names;
    search.setOnFind([&](QObject*, const QString& name, const TSearchFileData&, bool&) { names << name; });
    search.setDirectory(QStringLiteral("deeper"));
    // Recursion is still off from construction, so this lists only sub/deeper.
    const bool topOnly = search.Search();
    search.setRecursive(true);
    search.setDirectory(QStringLiteral("."));
    const bool recursive = search.Search();
    // Restores the current folder before any check, so a failure cannot leak it into later tests.
    QDir::setCurrent(before);
    QVERIFY(topOnly && recursive);
    // canonicalFilePath resolves links in the temporary folder's path; the test expects names in
    // that absolute form.
    const QString sub = QFileInfo(tree.path(QStringLiteral("sub"))).canonicalFilePath();
    // Names are reported as absolute paths even though the directories were given relatively, and
    // "." does not appear in them.
    QCOMPARE(names.first(), sub + QStringLiteral("/deeper/c.avi"));
    QCOMPARE(sorted(names.mid(1)), sorted({sub + QStringLiteral("/b.avi"), sub + QStringLiteral("/deeper"),
                                           sub + QStringLiteral("/deeper/c.avi")}));
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestSearchFile)
#include "test_search_file.moc"
