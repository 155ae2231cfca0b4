// The older files of outputs, set aside while a run replaces them: every way a file can end,
// names already taken, what cannot be set aside, and the journal a killed copy leaves behind
// for the next start.
#include "file_names.h"
#include "files.h"
#include "output_journal.h"
#include "test_core_main.h"
#include "text_file.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Distinct lengths and fill bytes, so reading a file back tells which content stands there: the
// older output, what the run wrote, another program's file, or a file the journal must leave
// alone.
const QByteArray kOlder(4321, 'o');
const QByteArray kPartial(777, 'p');
const QByteArray kOther(55, 'x');
const QByteArray kUntouched(99, 'u');
// The hidden name expected for "one.mp4" is a leading dot, the name, and a fixed suffix. That is
// 16 bytes more than the output's name, which the long-name row of cannotSetAside relies on.
const char* const kHidden = ".one.mp4.kavetta-before";
// Both variables carry file names as hex of their raw bytes, so names with any bytes, newlines and
// blanks included, pass through the environment unchanged. The outputs variable holds several such
// hex names joined by blanks.
const char* const kCopyJournalVariable = "KAVETTA_TEST_KILLED_COPY_JOURNAL";
const char* const kCopyOutputsVariable = "KAVETTA_TEST_KILLED_COPY_OUTPUTS";

// Started with these variables set, this program is a copy of the converter killed in the
// middle of its files: it sets the outputs aside with placeholders, says so, and waits for its
// end. Nothing of the tests runs in it.
[[maybe_unused]] const bool kIsKilledCopy = [] {
    // Runs during static initialisation, before main. With the variable unset, as in an ordinary
    // test run, the lambda only yields false.
    const QByteArray journalFolder = qgetenv(kCopyJournalVariable);
    if (journalFolder.isEmpty())
        return false;
    // fromHex undoes the toHex done in runKilledCopy, giving back the raw bytes the parent
    // encoded.
    TOutputJournal journal(Platform::decodeFileName(QByteArray::fromHex(journalFolder)));
    // Splitting on a blank is unambiguous because hex text never contains one.
    for (const QByteArray& output : qgetenv(kCopyOutputsVariable).split(' ')) {
        // An empty path means nothing was set aside. Exiting with 2 gives the parent a normal exit
        // instead of a crash, so runKilledCopy returns 0 and the test fails.
        if (journal.setAside(Platform::decodeFileName(QByteArray::fromHex(output)), true).path.isEmpty())
            ::_exit(2);
    }
    // Written with write(2), not stdio, so the line is not held in a buffer while the process sits
    // in pause below. The parent reads until it sees the newline.
    static const char ready[] = "ready\n";
    if (::write(STDOUT_FILENO, ready, sizeof ready - 1) < 0)
        ::_exit(3);
    // Waits for signals forever. The parent ends it with SIGKILL, so no destructor runs, and the
    // journal and its lock stay as a killed run leaves them.
    for (;;)
        ::pause();
}();

// Empty bytes when the name cannot be encoded. Any call given an empty path then fails instead of
// touching some other file.
QByteArray rawOf(const QString& path)
{
    return Platform::encodeFileName(path).value_or(QByteArray());
}

// Writes the bytes as the encoder does (-y: into the file standing there, cut to nothing).
bool writeInto(const QString& path, const QByteArray& bytes)
{
    // O_TRUNC on an existing file keeps the same inode, so writing into a placeholder leaves it
    // the same entry. O_CREAT makes a fresh file only when nothing is there. O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::open(rawOf(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure. close is still called and checked either way, so the
    // descriptor is never leaked.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

// Another program's file put in the path's place, as editors save: written beside, renamed over.
// Made while the old file still exists, so it never takes over the old file's inode number.
bool replaceByAnother(const QString& path, const QByteArray& bytes)
{
    // The temporary file sits in the same folder, so the rename below stays within one file system
    // and replaces the entry in a single step.
    const QString beside = path + QStringLiteral(".new");
    return writeInto(beside, bytes) && ::rename(rawOf(beside).constData(), rawOf(path).constData()) == 0;
}

bool isLink(const QString& path)
{
    struct stat info;
    // lstat looks at the link itself, so a link counts as a link even when its target is missing.
    return ::lstat(rawOf(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

QByteArray linkText(const QString& path)
{
    char buffer[4096];
    // readlink does not end the text with a NUL, so the returned size bounds the copy. An error
    // gives empty bytes, which is also what a plain file gives.
    const ssize_t size = ::readlink(rawOf(path).constData(), buffer, sizeof buffer);
    return size < 0 ? QByteArray() : QByteArray(buffer, size);
}

// The names in a folder, hidden ones included, as bytes, sorted bytewise.
QList<QByteArray> namesIn(const QString& folder)
{
    QList<QByteArray> names;
    // A folder that does not exist or cannot be opened yields an empty list. Tests use this to
    // check that a journal folder is gone or was never made.
    DIR* listing = ::opendir(rawOf(folder).constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(listing);
    // readdir returns names in no set order, so they are sorted to make lists comparable with
    // QCOMPARE.
    std::sort(names.begin(), names.end());
    return names;
}

// Every file in a folder with its bytes.
QMap<QByteArray, QByteArray> contentsOf(const QString& folder)
{
    QMap<QByteArray, QByteArray> contents;
    // A name that cannot be read, such as a folder, still appears in the map with a marker value,
    // so comparisons of before and after notice it.
    for (const QByteArray& name : namesIn(folder))
        contents.insert(name, Platform::readFileBytes(folder + QLatin1Char('/') + Platform::decodeFileName(name))
                                  .value_or(QByteArray("(unreadable)")));
    return contents;
}

// Takes the list by value and sorts that copy, so expected lists can be written in any order.
QList<QByteArray> sorted(QList<QByteArray> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// A save folder with an older output in it, a cache folder for the journals, and a folder
// elsewhere for what links point to.
class Scene
{
public:
    // Only the journal folder's path is worked out here; the folder itself is not created. The
    // default name matches kHidden.
    explicit Scene(const QByteArray& name = "one.mp4", const QByteArray& journalName = "journal") : m_name(name)
    {
        m_journalFolder = cache.path() + QLatin1Char('/') + Platform::decodeFileName(journalName);
    }
    ~Scene()
    {
        // Names Qt cannot spell, or a folder made read-only, would stay behind.
        ::chmod(rawOf(save.path()).constData(), 0700);
        // Removes the save and cache folders with their contents, including names QTemporaryDir
        // might not remove. The chmod above runs first so a read-only save folder can be emptied.
        Platform::removeFolderTree(save.path());
        Platform::removeFolderTree(cache.path());
    }

    QTemporaryDir save;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;

    // All three folders must exist before any test may use the scene.
    bool isValid() const { return save.isValid() && cache.isValid() && elsewhere.isValid(); }
    QString saved(const QByteArray& name) const
    {
        return save.path() + QLatin1Char('/') + Platform::decodeFileName(name);
    }
    QString output() const { return saved(m_name); }
    // The hidden name worked out for whatever name the scene was built with. For "one.mp4" this
    // equals kHidden.
    QString hidden() const { return saved('.' + m_name + ".kavetta-before"); }
    QByteArray name() const { return m_name; }
    QString journalFolder() const { return m_journalFolder; }
    // Kept outside the save folder, so listings of the save folder never show it and the link's
    // target can be checked on its own.
    QString target() const { return elsewhere.path() + QStringLiteral("/target.mp4"); }

    // The older output: a file, or a link to a file elsewhere.
    bool makeOlder(const QByteArray& kind) const
    {
        // The target is written before the link is made, so the link is never left pointing
        // nowhere.
        if (kind == "link")
            return writeInto(target(), kOlder) &&
                   ::symlink(rawOf(target()).constData(), rawOf(output()).constData()) == 0;
        return writeInto(output(), kOlder);
    }
    // The journal files, without the lock files.
    QList<QByteArray> journals() const
    {
        // Lock files end in ".journal.lock", so the suffix test keeps only the journals
        // themselves.
        QList<QByteArray> found;
        for (const QByteArray& name : namesIn(m_journalFolder)) {
            if (name.endsWith(".journal"))
                found << name;
        }
        return found;
    }

private:
    QByteArray m_name;
    QString m_journalFolder;
};

// Runs a copy of this program that sets the outputs aside and is killed with SIGKILL once it
// has; its process id, or 0 when it did not get that far.
qint64 runKilledCopy(const QString& journalFolder, const QStringList& outputs)
{
    QByteArrayList hexOutputs;
    for (const QString& output : outputs)
        hexOutputs << rawOf(output).toHex();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Hex keeps names of any bytes intact through the environment. kIsKilledCopy decodes them
    // again in the child.
    environment.insert(QLatin1String(kCopyJournalVariable), QString::fromLatin1(rawOf(journalFolder).toHex()));
    environment.insert(QLatin1String(kCopyOutputsVariable), QString::fromLatin1(hexOutputs.join(' ')));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    // The same test executable, started with no arguments. Its static initialiser sees the
    // variables and becomes the killed copy instead of running tests.
    copy.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!copy.waitForStarted())
        return 0;
    // Read while the process runs, because QProcess reports 0 once it has finished.
    const qint64 id = copy.processId();
    QByteArray said;
    // Keeps reading until a full line arrives, or until 30 seconds pass with no output.
    while (!said.contains('\n') && copy.waitForReadyRead(30000))
        said += copy.readAllStandardOutput();
    // QProcess::kill sends SIGKILL on Unix, which the copy cannot catch.
    copy.kill();
    // CrashExit shows the copy died from the signal and did not exit on its own with code 2 or 3.
    // The exact "ready" line shows its setAside calls had all finished.
    if (!copy.waitForFinished(30000) || copy.exitStatus() != QProcess::CrashExit || said != "ready\n")
        return 0;
    return id;
}

} // namespace

class TestOutputJournal : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills the rows its partner slot runs once per row.
    void ends_data();
    void ends();
    void takenHiddenNames_data();
    void takenHiddenNames();
    void nothingToSetAside_data();
    void nothingToSetAside();
    void cannotSetAside_data();
    void cannotSetAside();
    void killedCopyIsReplayed_data();
    void killedCopyIsReplayed();
    void runningCopyIsLeftAlone_data();
    void runningCopyIsLeftAlone();
};

void TestOutputJournal::ends_data()
{
    QTest::addColumn<QByteArray>("older");     // "file" or "link"
    // False makes setAside only move the older entry away, leaving nothing at the output's name
    // until something writes it.
    QTest::addColumn<bool>("placeholder");     // whether the output is made anew
    QTest::addColumn<QByteArray>("meanwhile"); // what happens to the output during the passes
    QTest::addColumn<QByteArray>("end");       // "letGo", "putBack" or "destroyed"
    QTest::addColumn<QByteArray>("bytesAfter");
    QTest::addColumn<bool>("linkAfter");
    QTest::addColumn<QList<QByteArray>>("namesAfter");

    // One test file plus the hidden name, which must be gone by the end of every row.
    const QList<QByteArray> one{"one.mp4"};
    // letGo keeps the new output, and the hidden older entry disappears.
    QTest::newRow("finished") << QByteArray("file") << true << QByteArray("written") << QByteArray("letGo") << kPartial
                              << false << one;
    QTest::newRow("failed after writing")
        << QByteArray("file") << true << QByteArray("written") << QByteArray("putBack") << kOlder << false << one;
    // putBack with nothing written gives the placeholder's name back to the older entry.
    QTest::newRow("cancelled before writing")
        << QByteArray("file") << true << QByteArray("nothing") << QByteArray("putBack") << kOlder << false << one;
    // The run removed its own partial file, and putBack must still restore the older entry into
    // the empty name.
    QTest::newRow("partial removed") << QByteArray("file") << true << QByteArray("removed") << QByteArray("putBack")
                                     << kOlder << false << one;
    // A different entry stands at the output's name, so putBack does not overwrite it. The older
    // entry returns under the other name listed in the row, beside that file.
    QTest::newRow("someone else's file there")
        << QByteArray("file") << true << QByteArray("replaced") << QByteArray("putBack") << kOther << false
        << QList<QByteArray>{QString::fromUtf8("one (前).mp4").toUtf8(), "one.mp4"};
    // Destroying the journal without letGo or putBack has the same effect as putBack.
    QTest::newRow("run destroyed mid-file")
        << QByteArray("file") << true << QByteArray("written") << QByteArray("destroyed") << kOlder << false << one;
    QTest::newRow("no placeholder, finished")
        << QByteArray("file") << false << QByteArray("written") << QByteArray("letGo") << kPartial << false << one;
    QTest::newRow("no placeholder, cancelled")
        << QByteArray("file") << false << QByteArray("nothing") << QByteArray("putBack") << kOlder << false << one;
    // The older link comes back as a link, with its target unchanged.
    QTest::newRow("link, failed") << QByteArray("link") << true << QByteArray("written") << QByteArray("putBack")
                                  << kOlder << true << one;
    // Letting go removes only the hidden link. The output is now an ordinary file, and the link's
    // target is never written.
    QTest::newRow("link, finished") << QByteArray("link") << true << QByteArray("written") << QByteArray("letGo")
                                    << kPartial << false << one;
}

void TestOutputJournal::ends()
{
    QFETCH(QByteArray, older);
    QFETCH(bool, placeholder);
    QFETCH(QByteArray, meanwhile);
    QFETCH(QByteArray, end);
    QFETCH(QByteArray, bytesAfter);
    QFETCH(bool, linkAfter);
    QFETCH(QList<QByteArray>, namesAfter);
    Scene scene;
    QVERIFY(scene.isValid());
    QVERIFY(scene.makeOlder(older));
    // Identities are taken before any journal work, so the test can later check that the same
    // entries were moved and not copied.
    const auto olderEntry = Platform::entryIdentity(scene.output());
    const auto targetEntry = Platform::entryIdentity(scene.target());
    // Empty when the older output is a plain file.
    const QByteArray olderLink = linkText(scene.output());

    // Kept in an optional so the "destroyed" row can end the journal partway through. Whether it
    // still exists also decides the lock count checked further down.
    std::optional<TOutputJournal> journal;
    journal.emplace(scene.journalFolder());
    QVERIFY(journal->isOpen());
    // On success the reason is empty and the path names the hidden entry.
    const TOutputJournal::SetAside result = journal->setAside(scene.output(), placeholder);
    QCOMPARE(result.reason, QString());
    QCOMPARE(result.path, scene.saved(kHidden));
    // The older entry itself, renamed: a link as the link.
    QCOMPARE(Platform::entryIdentity(result.path), olderEntry);
    QCOMPARE(isLink(result.path), older == "link");
    // A placeholder is a new, empty plain file made in place of the older entry, even when that
    // entry was a link.
    if (placeholder) {
        QVERIFY(!isLink(scene.output()));
        QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(QByteArray()));
    } else {
        QVERIFY(!Platform::entryIdentity(scene.output()));
    }
    // The journal knows of it on the disk.
    QCOMPARE(scene.journals().size(), 1);
    const auto journalText = Platform::readFileBytes(scene.journalFolder() + QLatin1Char('/') +
                                                     QString::fromLatin1(scene.journals().first()));
    QVERIFY(journalText && journalText->startsWith("kavetta output journal 1\n"));
    // An entry line holds the output's raw name in hex, a blank, then the hidden name in hex.
    QVERIFY(journalText->contains(rawOf(scene.output()).toHex() + ' ' + rawOf(result.path).toHex()));

    if (meanwhile == "written") {
        QVERIFY(writeInto(scene.output(), kPartial));
    } else if (meanwhile == "removed") {
        QVERIFY(Platform::removeFile(scene.output()));
    } else if (meanwhile == "replaced") {
        QVERIFY(replaceByAnother(scene.output(), kOther));
    }
    // The third branch stands for a run destroyed mid-file: the journal is destroyed without
    // either call.
    if (end == "letGo")
        journal->letGo(scene.output());
    else if (end == "putBack")
        journal->putBack(scene.output());
    else
        journal.reset();

    // readFileBytes follows links, so in link rows this reads the target through the restored
    // link.
    QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(bytesAfter));
    QCOMPARE(isLink(scene.output()), linkAfter);
    if (linkAfter)
        QCOMPARE(linkText(scene.output()), olderLink);
    // Put back means the very entry, not a copy of it.
    if (bytesAfter == kOlder)
        QCOMPARE(Platform::entryIdentity(scene.output()), olderEntry);
    // Only in this row does the older entry end up under a second name, beside another program's
    // file.
    if (meanwhile == "replaced")
        QCOMPARE(Platform::entryIdentity(scene.saved(QString::fromUtf8("one (前).mp4").toUtf8())), olderEntry);
    QCOMPARE(namesIn(scene.save.path()), namesAfter);
    // What a link pointed to was never written.
    if (older == "link") {
        // The target keeps both its bytes and its inode, so neither the set-aside nor the
        // placeholder wrote through the link.
        QCOMPARE(Platform::readFileBytes(scene.target()), std::optional<QByteArray>(kOlder));
        QCOMPARE(Platform::entryIdentity(scene.target()), targetEntry);
    }
    // No entry is left: while the copy runs only its lock is there, then nothing.
    QCOMPARE(scene.journals(), QList<QByteArray>());
    // A live journal keeps only its lock file, while a destroyed one keeps nothing.
    QCOMPARE(namesIn(scene.journalFolder()).size(), journal ? 1 : 0);
    journal.reset();
    // Once the journal is destroyed after a letGo or putBack, its lock is gone too.
    QCOMPARE(namesIn(scene.journalFolder()), QList<QByteArray>());
    QCOMPARE(namesIn(scene.save.path()), namesAfter);
}

void TestOutputJournal::takenHiddenNames_data()
{
    QTest::addColumn<QList<QByteArray>>("taken");
    QTest::addColumn<bool>("takenByLink"); // the taken names are links that point nowhere
    QTest::addColumn<QByteArray>("expected");

    // When the plain hidden name is taken, "-2" is added. Two taken names give "-3".
    QTest::newRow("an earlier one") << QList<QByteArray>{kHidden} << false << QByteArray(".one.mp4.kavetta-before-2");
    QTest::newRow("two earlier ones") << QList<QByteArray>{kHidden, ".one.mp4.kavetta-before-2"} << false
                                      << QByteArray(".one.mp4.kavetta-before-3");
    // A link that points nowhere still holds its name, so the name is not reused, even though
    // following the link would find no file.
    QTest::newRow("a link pointing nowhere")
        << QList<QByteArray>{kHidden} << true << QByteArray(".one.mp4.kavetta-before-2");
}

void TestOutputJournal::takenHiddenNames()
{
    QFETCH(QList<QByteArray>, taken);
    QFETCH(bool, takenByLink);
    QFETCH(QByteArray, expected);
    Scene scene;
    QVERIFY(scene.isValid());
    QVERIFY(scene.makeOlder("file"));
    // Never created. The last check confirms setAside did not write through the dangling link.
    const QString nowhere = scene.elsewhere.path() + QStringLiteral("/nowhere");
    // Each taken file gets its own bytes, kUntouched followed by its name, so a swap between two
    // of them would show.
    for (const QByteArray& name : taken) {
        if (takenByLink)
            QCOMPARE(::symlink(rawOf(nowhere).constData(), rawOf(scene.saved(name)).constData()), 0);
        else
            QVERIFY(writeInto(scene.saved(name), kUntouched + name));
    }
    // value() requires every taken name to exist as an entry, whether it is a file or a link.
    QMap<QByteArray, Platform::FileIdentity> before;
    for (const QByteArray& name : taken)
        before.insert(name, Platform::entryIdentity(scene.saved(name)).value());
    const auto olderEntry = Platform::entryIdentity(scene.output());

    TOutputJournal journal(scene.journalFolder());
    const TOutputJournal::SetAside result = journal.setAside(scene.output(), true);
    QCOMPARE(result.reason, QString());
    QCOMPARE(result.path, scene.saved(expected));
    QCOMPARE(Platform::entryIdentity(result.path), olderEntry);
    // Stands for the run's partial output, which putBack must discard.
    QVERIFY(writeInto(scene.output(), kPartial));
    journal.putBack(scene.output());

    QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(kOlder));
    // Each earlier hidden entry stays where it was, and none is added or removed.
    QCOMPARE(namesIn(scene.save.path()), sorted(taken + QList<QByteArray>{"one.mp4"}));
    for (const QByteArray& name : taken) {
        QCOMPARE(Platform::entryIdentity(scene.saved(name)), std::optional(before.value(name)));
        if (!takenByLink)
            QCOMPARE(Platform::readFileBytes(scene.saved(name)), std::optional<QByteArray>(kUntouched + name));
    }
    QVERIFY(!Platform::entryIdentity(nowhere));
}

void TestOutputJournal::nothingToSetAside_data()
{
    QTest::addColumn<QByteArray>("standing"); // what is at the output's name

    // None of these three is a file or link to move away. setAside must report that nothing was
    // set aside without treating it as a failure.
    QTest::newRow("nothing") << QByteArray("nothing");
    QTest::newRow("a folder") << QByteArray("folder");
    QTest::newRow("a fifo") << QByteArray("fifo");
}

void TestOutputJournal::nothingToSetAside()
{
    QFETCH(QByteArray, standing);
    Scene scene;
    QVERIFY(scene.isValid());
    const QByteArray output = rawOf(scene.output());
    if (standing == "folder")
        QCOMPARE(::mkdir(output.constData(), 0700), 0);
    else if (standing == "fifo")
        QCOMPARE(::mkfifo(output.constData(), 0600), 0);
    // An empty optional in the "nothing" row, and the folder's or fifo's identity otherwise.
    const auto before = Platform::entryIdentity(scene.output());
    const QList<QByteArray> names = namesIn(scene.save.path());

    {
        TOutputJournal journal(scene.journalFolder());
        const TOutputJournal::SetAside result = journal.setAside(scene.output(), true);
        // An empty path with an empty reason means "nothing to do". cannotSetAside expects a
        // non-empty reason instead.
        QCOMPARE(result.path, QString());
        QCOMPARE(result.reason, QString());
        QCOMPARE(Platform::entryIdentity(scene.output()), before);
        QCOMPARE(namesIn(scene.save.path()), names);
        // A copy that sets nothing aside writes no journal.
        QCOMPARE(scene.journals(), QList<QByteArray>());
        // Both calls, for an output that was never set aside, must leave the entry standing there
        // as it was.
        journal.putBack(scene.output());
        journal.letGo(scene.output());
        QCOMPARE(Platform::entryIdentity(scene.output()), before);
    }
    QCOMPARE(namesIn(scene.save.path()), names);
    // After destruction neither a journal nor a lock remains, and the folder may not even exist,
    // which namesIn reports as an empty list.
    QCOMPARE(namesIn(scene.journalFolder()), QList<QByteArray>());
}

void TestOutputJournal::cannotSetAside_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("how");
    QTest::addColumn<QString>("reasonStart");

    // The reason text must start with this prefix for failures to move the older output.
    const QString notSetAside = QString::fromUtf8("以前のファイルを退避できませんでした: ");
    // 240 bytes fit a name; with the hidden name's 16 more they no longer do.
    QTest::newRow("name too long for the hidden name")
        << QByteArray(236, 'n') + ".mp4" << QByteArray("long name") << notSetAside;
    // Without write permission on the save folder, the rename that sets the output aside fails.
    QTest::newRow("read-only folder") << QByteArray("one.mp4") << QByteArray("read-only folder") << notSetAside;
    // A plain file at the journal folder's path means the folder cannot be made. The reason then
    // starts with the journal-writing text instead.
    QTest::newRow("journal folder cannot be made")
        << QByteArray("one.mp4") << QByteArray("no journal") << QString::fromUtf8("記録を書けませんでした: ");
}

void TestOutputJournal::cannotSetAside()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, how);
    QFETCH(QString, reasonStart);
    // For root, permission bits do not block the rename, so the row could not fail as expected.
    if (how == "read-only folder" && ::geteuid() == 0)
        QSKIP("root renames in a read-only folder");
    Scene scene(name);
    QVERIFY(scene.isValid());
    QVERIFY(scene.makeOlder("file"));
    const auto olderEntry = Platform::entryIdentity(scene.output());
    // The Scene destructor gives the folder mode 0700 again so it can be removed.
    if (how == "read-only folder")
        QCOMPARE(::chmod(rawOf(scene.save.path()).constData(), 0500), 0);
    if (how == "no journal")
        QVERIFY(writeInto(scene.journalFolder(), "a file where the folder should be"));

    TOutputJournal journal(scene.journalFolder());
    // The journal reports not being open when its folder cannot be made. setAside is still called
    // to check that it refuses with a reason.
    QCOMPARE(journal.isOpen(), how != "no journal");
    const TOutputJournal::SetAside result = journal.setAside(scene.output(), true);
    QCOMPARE(result.path, QString());
    // The reason must add detail after the prefix. It is printed when the check fails.
    QVERIFY2(result.reason.startsWith(reasonStart) && result.reason.size() > reasonStart.size(),
             qPrintable(result.reason));
    // The output as it was, nothing hidden beside it, no entry in a journal.
    QCOMPARE(Platform::entryIdentity(scene.output()), olderEntry);
    QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(kOlder));
    QCOMPARE(namesIn(scene.save.path()), QList<QByteArray>{name});
    QCOMPARE(scene.journals(), QList<QByteArray>());
}

void TestOutputJournal::killedCopyIsReplayed_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("journalName"); // the journal folder's name in the cache folder
    QTest::addColumn<QByteArray>("afterwards");  // what becomes of the output after the kill
    QTest::addColumn<std::optional<QByteArray>>("bytesAfter");
    QTest::addColumn<QList<QByteArray>>("namesAfter"); // besides the files the test left there

    const QByteArray journal("journal");
    // After the kill, the output's name is empty.
    QTest::newRow("output missing") << QByteArray("one.mp4") << journal << QByteArray("missing")
                                    << std::optional(kOlder) << QList<QByteArray>{"one.mp4"};
    // The placeholder the copy made was written into, as a run would, before the kill.
    QTest::newRow("output still the placeholder, partly written")
        << QByteArray("one.mp4") << journal << QByteArray("partial") << std::optional(kOlder)
        << QList<QByteArray>{"one.mp4"};
    // Another program replaced the placeholder, so replay must leave it and restore the older
    // entry under a second name.
    QTest::newRow("output another file") << QByteArray("one.mp4") << journal << QByteArray("other")
                                         << std::optional(kOther)
                                         << QList<QByteArray>{QString::fromUtf8("one (前).mp4").toUtf8(), "one.mp4"};
    // The save folder vanishes and later returns, as a removable medium would.
    QTest::newRow("save folder unplugged, then back") << QByteArray("one.mp4") << journal << QByteArray("unplugged")
                                                      << std::optional(kOlder) << QList<QByteArray>{"one.mp4"};
    // Nothing is left to put back: no bytes are expected and no names remain.
    QTest::newRow("both gone") << QByteArray("one.mp4") << journal << QByteArray("both gone")
                               << std::optional<QByteArray>() << QList<QByteArray>();
    // Raw bytes, a newline and a blank in both the output's name and the journal folder's name
    // exercise the hex encoding end to end.
    QTest::newRow("names of any bytes") << QByteArray("\x95\x5c\n caf\xe9.mp4") << QByteArray("\xff\n journal")
                                        << QByteArray("partial") << std::optional(kOlder)
                                        << QList<QByteArray>{"\x95\x5c\n caf\xe9.mp4"};
}

void TestOutputJournal::killedCopyIsReplayed()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, journalName);
    QFETCH(QByteArray, afterwards);
    QFETCH(std::optional<QByteArray>, bytesAfter);
    QFETCH(QList<QByteArray>, namesAfter);
    // Built with the row's names, so hidden() and journalFolder() follow the odd names too.
    Scene scene(name, journalName);
    QVERIFY(scene.isValid());
    QVERIFY(scene.makeOlder("file"));
    const auto olderEntry = Platform::entryIdentity(scene.output());
    // What is none of the journal's business: a file, and the hidden file of another name.
    const QList<QByteArray> unrelated{".two.mp4.kavetta-before", "notes.txt"};
    for (const QByteArray& other : unrelated)
        QVERIFY(writeInto(scene.saved(other), kUntouched));

    const qint64 copyId = runKilledCopy(scene.journalFolder(), {scene.output()});
    QVERIFY(copyId > 0);
    // The kill left the copy's journal and its lock, which names the copy's process.
    const QList<QByteArray> left = namesIn(scene.journalFolder());
    // The kill left exactly two files. Sorted bytewise, the journal comes before its lock, because
    // the lock's name is the journal's name plus ".lock".
    QCOMPARE(left.size(), 2);
    QVERIFY(left.at(0).startsWith(QByteArray::number(copyId) + '-') && left.at(0).endsWith(".journal"));
    QCOMPARE(left.at(1), left.at(0) + ".lock");
    const auto lock =
        Platform::readFileBytes(scene.journalFolder() + QLatin1Char('/') + QString::fromLatin1(left.at(1)));
    // The lock begins with the killed copy's process id on its own line. Replay can use that id to
    // tell a dead owner from a living one.
    QVERIFY(lock && lock->startsWith(QByteArray::number(copyId) + '\n'));
    // The copy's placeholder is empty and the older entry is under the hidden name, as setAside
    // leaves them.
    QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(QByteArray()));
    QCOMPARE(Platform::entryIdentity(scene.hidden()), olderEntry);

    if (afterwards == "missing") {
        QVERIFY(Platform::removeFile(scene.output()));
    } else if (afterwards == "partial") {
        QVERIFY(writeInto(scene.output(), kPartial));
    } else if (afterwards == "other") {
        QVERIFY(replaceByAnother(scene.output(), kOther));
    } else if (afterwards == "both gone") {
        QVERIFY(Platform::removeFile(scene.output()));
        QVERIFY(Platform::removeFile(scene.hidden()));
    } else if (afterwards == "unplugged") {
        QVERIFY(writeInto(scene.output(), kPartial));
        const QString away = scene.elsewhere.path() + QStringLiteral("/unplugged");
        // Moving the whole save folder away leaves the output's path unreachable during the first
        // replay.
        QVERIFY(Platform::renameFile(scene.save.path(), away));
        const auto journalBefore = contentsOf(scene.journalFolder()).value(left.at(0));
        TOutputJournal::replayAbandoned(scene.journalFolder());
        // The entry waits for the medium; the journal stays, without the dead copy's lock.
        QCOMPARE(namesIn(scene.journalFolder()), QList<QByteArray>{left.at(0)});
        QCOMPARE(contentsOf(scene.journalFolder()).value(left.at(0)), journalBefore);
        QVERIFY(Platform::renameFile(away, scene.save.path()));
    }
    // Every row ends with a replay that can reach the save folder.
    TOutputJournal::replayAbandoned(scene.journalFolder());

    QCOMPARE(Platform::readFileBytes(scene.output()), bytesAfter);
    // When the older output returns to its own name, it is the very entry that was set aside, not
    // a copy.
    if (afterwards != "other" && bytesAfter)
        QCOMPARE(Platform::entryIdentity(scene.output()), olderEntry);
    if (afterwards == "other")
        QCOMPARE(Platform::entryIdentity(scene.saved(QString::fromUtf8("one (前).mp4").toUtf8())), olderEntry);
    // namesAfter lists only the output's names. The unrelated files must still be there beside
    // them.
    QCOMPARE(namesIn(scene.save.path()), sorted(namesAfter + unrelated));
    for (const QByteArray& other : unrelated)
        QCOMPARE(Platform::readFileBytes(scene.saved(other)), std::optional<QByteArray>(kUntouched));
    // Nothing is left to put back: the journal and its lock are gone.
    QCOMPARE(namesIn(scene.journalFolder()), QList<QByteArray>());
}

void TestOutputJournal::runningCopyIsLeftAlone_data()
{
    QTest::addColumn<bool>("copiedLock"); // a lock file naming this process, written long ago

    QTest::newRow("a journal this process holds") << false;
    QTest::newRow("a lock naming this process, an hour old") << true;
}

void TestOutputJournal::runningCopyIsLeftAlone()
{
    QFETCH(bool, copiedLock);
    Scene scene;
    QVERIFY(scene.isValid());
    QVERIFY(scene.makeOlder("file"));
    // Stays alive for the whole test, so its journal and lock belong to a running process.
    TOutputJournal running(scene.journalFolder());
    // An empty reason means the older output was set aside.
    QVERIFY(running.setAside(scene.output(), true).reason.isEmpty());
    // Stands for a run still writing its output, which replay must not undo.
    QVERIFY(writeInto(scene.output(), kPartial));
    if (copiedLock) {
        // The same journal under another copy's name, whose lock names this process, is not
        // held by anyone, and is older than a lock's usual stale time.
        const QList<QByteArray> held = namesIn(scene.journalFolder());
        QCOMPARE(held.size(), 2);
        // A journal name that begins with this process's id but differs from the one the running
        // journal made.
        const QByteArray copy = QByteArray::number(QCoreApplication::applicationPid()) + "-0badc0de.journal";
        const auto files = contentsOf(scene.journalFolder());
        QVERIFY(
            writeInto(scene.journalFolder() + QLatin1Char('/') + QString::fromLatin1(copy), files.value(held.at(0))));
        const QString copyLock = scene.journalFolder() + QLatin1Char('/') + QString::fromLatin1(copy + ".lock");
        // The copied lock holds the same text as the live one and so names this process.
        QVERIFY(writeInto(copyLock, files.value(held.at(1))));
        // Access and modification times set an hour back, as the row's name says.
        const struct timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        QCOMPARE(::utimes(rawOf(copyLock).constData(), hourAgo), 0);
    }
    const auto journalsBefore = contentsOf(scene.journalFolder());
    const auto savedBefore = contentsOf(scene.save.path());
    // Two files for the running journal, plus two more in the copied-lock row.
    QCOMPARE(journalsBefore.size(), copiedLock ? 4 : 2);

    // Both journals' locks name a living process, this one, so replay must leave them and the
    // files they name alone, however old the lock is.
    TOutputJournal::replayAbandoned(scene.journalFolder());

    QCOMPARE(contentsOf(scene.journalFolder()), journalsBefore);
    QCOMPARE(contentsOf(scene.save.path()), savedBefore);
    // The running copy's partial output and the hidden older output are both still in place.
    QCOMPARE(Platform::readFileBytes(scene.output()), std::optional<QByteArray>(kPartial));
    QCOMPARE(Platform::readFileBytes(scene.saved(kHidden)), std::optional<QByteArray>(kOlder));
}

// In the killed copy, the static initialiser above pauses before main can run any tests.
KAVETTA_CORE_TEST_MAIN(TestOutputJournal)
#include "test_output_journal.moc"
