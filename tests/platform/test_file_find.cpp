/*
 * Tests the find functions over a fresh temporary folder per test, made in init. matchesMask
 * applies wildcard masks. A walk is findFirst and then findNext until one returns false, with
 * name() and entry() describing the current match. lookUp finds one path taken literally.
 * fileAttributes reads a path's attributes, and localDosDateTime turns a file time into local time
 * in two-second steps. A FolderListing filled by one walk can be handed to a later findFirst,
 * which then goes through the kept entries instead of reading the folder again, but only once that
 * listing is complete.
 */
#include "file_bytes.h"
#include "file_find.h"
#include "file_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Every name a find over the pattern reports, in the order reported.
QStringList namesFound(const QString& pattern)
{
    QStringList names;
    FileFind find;
    // The loop ends at the first false, whether from findFirst (no match at all) or from findNext
    // (no further match).
    for (bool found = find.findFirst(pattern); found; found = find.findNext())
        names << find.name();
    return names;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestFileFind : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void masks_data();
    void masks();
    void listsEveryMatchingEntryOnce_data();
    void listsEveryMatchingEntryOnce();
    void findsNothing_data();
    void findsNothing();
    void lookUpNamesOneEntryLiterally();
    void lookUpFindsNoRootAndNoTrailingSeparator_data();
    void lookUpFindsNoRootAndNoTrailingSeparator();
    void entryData();
    void sizeBeyondFourGigabytes();
    void symbolicLinks();
    void keptListingIsGoneThroughWithoutReadingAgain();
    void unreadableFolderListsNothing();
    void attributesOfAPath();
    void localTimesInTwoSecondSteps_data();
    void localTimesInTwoSecondSteps();

private:
    // Replaced in each init, so every test starts from an empty folder, and the previous folder is
    // removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

void TestFileFind::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileFind::masks_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    // Taken from UTF-8 so the rows with Japanese and emoji names keep their characters.
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    QTest::newRow("*.* a name with a dot") << u("*.*") << u("a.avi") << true;
    // "*.*" matches a name with no dot at all and a hidden name, so it works like "*".
    QTest::newRow("*.* a name without one") << u("*.*") << u("README") << true;
    QTest::newRow("*.* a hidden name") << u("*.*") << u(".config") << true;
    QTest::newRow("* everything") << u("*") << u("a b.c") << true;
    QTest::newRow("extension") << u("*.avi") << u("trip.avi") << true;
    QTest::newRow("extension, other case") << u("*.avi") << u("TRIP.AVI") << true;
    QTest::newRow("extension not at the end") << u("*.avi") << u("trip.avi.part") << false;
    QTest::newRow("extension missing") << u("*.avi") << u("trip") << false;
    // A trailing ".*" may match nothing, dot included: "trip.*" takes "trip" as well as
    // "trip.mp4".
    QTest::newRow("trailing .* without extension") << u("trip.*") << u("trip") << true;
    QTest::newRow("trailing .* with one") << u("trip.*") << u("trip.mp4") << true;
    QTest::newRow("? one character") << u("?.avi") << u("a.avi") << true;
    QTest::newRow("? not two") << u("?.avi") << u("ab.avi") << false;
    QTest::newRow("? not none") << u("?.avi") << u(".avi") << false;
    QTest::newRow("? a Japanese character") << u("?.mp4") << u("旅.mp4") << true;
    // "?" counts the emoji as one character, although it takes two UTF-16 units in a QString.
    QTest::newRow("? a character beyond 16 bits") << u("?.mp4") << u("😀.mp4") << true;
    QTest::newRow("star in the middle") << u("a*z") << u("abcz") << true;
    // For "xabyabab" the second star must give characters back: "x", then "ab", then the star
    // takes "yab" so that the last "ab" ends the name.
    QTest::newRow("star backtracks") << u("*ab*ab") << u("xabyabab") << true;
    QTest::newRow("star, no match") << u("a*z") << u("abcy") << false;
    // Letter case is ignored only for ASCII, so "É" and "é" differ.
    QTest::newRow("case of ASCII only") << u("É.avi") << u("é.avi") << false;
    QTest::newRow("literal name") << u("Trip.AVI") << u("trip.avi") << true;
    QTest::newRow("literal other name") << u("trip.avi") << u("trip.avx") << false;
    QTest::newRow("blank") << u("a b*") << u("a b c") << true;
}

void TestFileFind::masks()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(matchesMask(name, mask), matches);
}

void TestFileFind::listsEveryMatchingEntryOnce_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");
    // "*.*" reports the hidden file and the folder "sub" but neither "." nor "..", and nothing
    // twice.
    QTest::newRow("*.*") << "*.*" << QStringList{".hidden", "A.AVI", "b.avi", "notes", "sub"};
    QTest::newRow("*.avi") << "*.avi" << QStringList{"A.AVI", "b.avi"};
    // A mask without wildcards still ignores case, unlike lookUp.
    QTest::newRow("a name without wildcards") << "NOTES" << QStringList{"notes"};
    QTest::newRow("no match") << "*.mkv" << QStringList{};
}

void TestFileFind::listsEveryMatchingEntryOnce()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    for (const char* name : {"A.AVI", "b.avi", "notes", ".hidden"})
        writeFile(path(QString::fromLatin1(name)));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QCOMPARE(sorted(namesFound(path(mask))), sorted(expected));
}

void TestFileFind::findsNothing_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("missing folder") << "missing/*.*";
    QTest::newRow("a file as folder") << "file/*.*";
    // A pattern ending in a separator finds nothing, although "sub" exists.
    QTest::newRow("ends in a separator") << "sub/";
    QTest::newRow("empty folder") << "sub/*.*";
    QTest::newRow("empty") << "";
}

void TestFileFind::findsNothing()
{
    QFETCH(QString, pattern);
    writeFile(path(QStringLiteral("file")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    FileFind find;
    // The empty pattern is passed as it is, because path("") would name the temporary folder
    // itself.
    QVERIFY(!find.findFirst(pattern.isEmpty() ? pattern : path(pattern)));
    // After a failed findFirst, findNext also stays false.
    QVERIFY(!find.findNext());
}

void TestFileFind::lookUpNamesOneEntryLiterally()
{
    // Here "*" and "?" are ordinary characters of a name.
    writeFile(path(QStringLiteral("a*b")));
    writeFile(path(QStringLiteral("axb")));
    writeFile(path(QString::fromUtf8("line\nbreak \"quoted\" 動画.avi")), "12345");
    FileFind find;
    QVERIFY(find.lookUp(path(QStringLiteral("a*b"))));
    QCOMPARE(find.name(), QStringLiteral("a*b"));
    QVERIFY(!find.findNext());
    QVERIFY(find.lookUp(path(QString::fromUtf8("line\nbreak \"quoted\" 動画.avi"))));
    QCOMPARE(find.entry().name, QString::fromUtf8("line\nbreak \"quoted\" 動画.avi"));
    QCOMPARE(find.entry().size, 5);
    // lookUp compares names exactly, where a mask would ignore case.
    QVERIFY(!find.lookUp(path(QStringLiteral("A*B")))); // letter case counts in a path
    QVERIFY(!find.lookUp(path(QStringLiteral("a?b"))));
}

void TestFileFind::lookUpFindsNoRootAndNoTrailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    // Neither the root nor a folder written with a trailing separator has a last name to report.
    QTest::newRow("root") << "/";
    QTest::newRow("folder with separator") << "/tmp/";
    QTest::newRow("empty") << "";
    QTest::newRow("missing") << "/no/such/path/here";
}

void TestFileFind::lookUpFindsNoRootAndNoTrailingSeparator()
{
    QFETCH(QString, path);
    FileFind find;
    QVERIFY(!find.lookUp(path));
}

void TestFileFind::entryData()
{
    writeFile(path(QStringLiteral("clip.avi")), "1234567");
    writeFile(path(QStringLiteral(".hidden")));
    writeFile(path(QStringLiteral("locked")));
    QVERIFY(QFile::setPermissions(path(QStringLiteral("locked")), QFile::ReadOwner | QFile::ReadGroup));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    {
        QFile file(path(QStringLiteral("clip.avi")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)), QFileDevice::FileModificationTime));
        QVERIFY(file.setFileTime(QDateTime(QDate(1975, 1, 1), QTime(0, 0)), QFileDevice::FileAccessTime));
    }

    QHash<QString, FindEntry> entries;
    FileFind find;
    for (bool found = find.findFirst(path(QStringLiteral("*.*"))); found; found = find.findNext())
        entries.insert(find.name(), find.entry());
    // Four entries, so "." and ".." are not among them.
    QCOMPARE(entries.size(), 4);

    const FindEntry clip = entries.value(QStringLiteral("clip.avi"));
    QCOMPARE(clip.shortName, clip.name);
    QCOMPARE(clip.size, 7);
    // A plain writable file has no attribute bits set.
    QCOMPARE(clip.attributes, 0u);
    QVERIFY(clip.lastWriteTime.has_value());
    // The write time 05:06:07 comes back as 05:06:06, the odd second dropped to the even step
    // below.
    QCOMPARE(localDosDateTime(*clip.lastWriteTime)->toDateTime(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 6)));
    QVERIFY(clip.lastAccessTime.has_value());
    // The access time in 1975 is kept as a file time but has no local form here, which starts in
    // 1980.
    QVERIFY(!localDosDateTime(*clip.lastAccessTime).has_value()); // before 1980

    QCOMPARE(entries.value(QStringLiteral(".hidden")).attributes, FileAttribute::Hidden);
    // Taking away the owner's write permission gives ReadOnly, and only ReadOnly.
    QCOMPARE(entries.value(QStringLiteral("locked")).attributes, FileAttribute::ReadOnly);
    const FindEntry sub = entries.value(QStringLiteral("sub"));
    QCOMPARE(sub.attributes, FileAttribute::Directory);
    QCOMPARE(sub.size, 0);
}

void TestFileFind::sizeBeyondFourGigabytes()
{
    // 5 << 30 is 5368709120, so the size is 5368709123 bytes, far beyond 32 bits, and checks that
    // the entry keeps the full size.
    const qint64 size = (qint64(5) << 30) + 3; // sparse: no disk space is used
    {
        QFile file(path(QStringLiteral("big.mp4")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    FileFind find;
    QVERIFY(find.findFirst(path(QStringLiteral("*.mp4"))));
    QCOMPARE(find.entry().size, size);
}

void TestFileFind::symbolicLinks()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("real/inner")));
    writeFile(path(QStringLiteral("real/file")), "abc");
    // "up" points back to its own folder, a loop that a walker following links would never leave.
    QVERIFY(QFile::link(path(QStringLiteral("real")), path(QStringLiteral("real/up"))));
    QVERIFY(QFile::link(path(QStringLiteral("real/file")), path(QStringLiteral("real/file-link"))));
    QVERIFY(QFile::link(path(QStringLiteral("nowhere")), path(QStringLiteral("real/dangling"))));

    QHash<QString, std::pair<quint32, bool>> seen; // attributes, walkable folder
    FileFind find;
    for (bool found = find.findFirst(path(QStringLiteral("real/*"))); found; found = find.findNext())
        seen.insert(find.name(), {find.entry().attributes, find.isFolder()});
    QCOMPARE(seen.value(QStringLiteral("inner")), std::make_pair(FileAttribute::Directory, true));
    // A link to a folder carries both Directory and SymbolicLink, yet isFolder is false, so a walk
    // does not go down into it.
    QCOMPARE(seen.value(QStringLiteral("up")),
             std::make_pair(FileAttribute::Directory | FileAttribute::SymbolicLink, false));
    QCOMPARE(seen.value(QStringLiteral("file-link")), std::make_pair(FileAttribute::SymbolicLink, false));
    // A link that points nowhere is still listed, marked as a link only.
    QCOMPARE(seen.value(QStringLiteral("dangling")), std::make_pair(FileAttribute::SymbolicLink, false));
    // Five: inner, file, up, file-link and dangling.
    QCOMPARE(seen.size(), 5);

    // A link names what it points to: its size is the file's.
    QVERIFY(find.lookUp(path(QStringLiteral("real/file-link"))));
    QCOMPARE(find.entry().size, 3);
}

void TestFileFind::keptListingIsGoneThroughWithoutReadingAgain()
{
    writeFile(path(QStringLiteral("a.avi")), "12345");
    writeFile(path(QStringLiteral("b.mp4")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("up"))));
    // A name that is not UTF-8 comes back with its bytes.
    const QByteArray shiftJis = QFile::encodeName(m_dir->path()) + "/\x82\xa0.avi";
    // The file is made with ::open on the raw bytes, since QFile would take a QString and encode
    // it.
    const int fd = ::open(shiftJis.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);

    FolderListing listing;
    FileFind reading;
    QStringList read;
    // Passing &listing makes the walk keep every entry it reads, not only those matching "*.avi",
    // as the replay with "*" below shows.
    for (bool found = reading.findFirst(path(QStringLiteral("*.avi")), &listing); found; found = reading.findNext())
        read << reading.name();
    // Complete only because the walk ran until findNext returned false.
    QVERIFY(listing.isComplete());

    // Changes after the read are not seen: the folder is not read again.
    writeFile(path(QStringLiteral("later.avi")));
    QHash<QString, std::pair<qint64, bool>> seen; // size, walkable folder
    FileFind replay;
    // Here the listing is passed by value, not by pointer, and the walk goes through its kept
    // entries.
    for (bool found = replay.findFirst(path(QStringLiteral("*")), listing); found; found = replay.findNext())
        seen.insert(replay.name(), {replay.entry().size, replay.isFolder()});
    // A fresh walk reads the folder and sees "later.avi". Without it, the fresh result is the
    // folder as it was when the listing was filled.
    QStringList before = namesFound(path(QStringLiteral("*")));
    before.removeAll(QStringLiteral("later.avi"));
    QCOMPARE(sorted(seen.keys()), sorted(before));
    QCOMPARE(seen.value(QStringLiteral("a.avi")), std::make_pair(qint64(5), false));
    QCOMPARE(seen.value(QStringLiteral("sub")), std::make_pair(qint64(0), true));
    // The link to "sub" reports size 0 and is not a walkable folder, just as in a walk over the
    // folder.
    QCOMPARE(seen.value(QStringLiteral("up")), std::make_pair(qint64(0), false));
    // The name the listing gives for those bytes is whatever decodeFileName makes of them, so it
    // is built the same way here.
    const QString escaped = decodeFileName(QByteArray("\x82\xa0.avi"));
    QVERIFY(seen.contains(escaped));

    // The mask applies to the kept entries as to the folder's.
    QStringList masked;
    for (bool found = replay.findFirst(path(QStringLiteral("*.avi")), listing); found; found = replay.findNext())
        masked << replay.name();
    QCOMPARE(sorted(masked), sorted(read));

    // A listing not read to the end is not complete: the folder is read.
    FolderListing partial;
    // A single findFirst with no findNext leaves the listing incomplete.
    QVERIFY(reading.findFirst(path(QStringLiteral("*")), &partial));
    QVERIFY(!partial.isComplete());
    QStringList fresh;
    // An incomplete listing is not used: the folder is read afresh, so "later.avi" is found.
    for (bool found = replay.findFirst(path(QStringLiteral("*")), partial); found; found = replay.findNext())
        fresh << replay.name();
    QVERIFY(fresh.contains(QStringLiteral("later.avi")));
}

void TestFileFind::unreadableFolderListsNothing()
{
    // The superuser ignores folder permissions, so the check could not fail and is skipped.
    if (::geteuid() == 0)
        QSKIP("the superuser reads every folder");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("closed")));
    writeFile(path(QStringLiteral("closed/inside")));
    // Empty permissions take away reading and entering the folder from everyone.
    QVERIFY(QFile::setPermissions(path(QStringLiteral("closed")), QFileDevice::Permissions()));
    const QStringList names = namesFound(path(QStringLiteral("closed/*.*")));
    // Permissions come back before the check, so the temporary folder can still be removed if the
    // check fails.
    QFile::setPermissions(path(QStringLiteral("closed")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(names.isEmpty());
}

void TestFileFind::attributesOfAPath()
{
    writeFile(path(QStringLiteral("file")));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    // A plain file has no attribute bits but still yields a value, unlike a missing path.
    QCOMPARE(fileAttributes(path(QStringLiteral("file"))), std::optional<quint32>(0));
    QCOMPARE(fileAttributes(path(QStringLiteral("sub"))), std::optional<quint32>(FileAttribute::Directory));
    // Unlike lookUp, fileAttributes accepts a trailing separator and the root.
    QCOMPARE(fileAttributes(path(QStringLiteral("sub/"))), std::optional<quint32>(FileAttribute::Directory));
    QCOMPARE(fileAttributes(QStringLiteral("/")), std::optional<quint32>(FileAttribute::Directory));
    QVERIFY(!fileAttributes(path(QStringLiteral("missing"))).has_value());
    // An empty path gives no value instead of naming the current folder.
    QVERIFY(!fileAttributes(QString()).has_value());
}

void TestFileFind::localTimesInTwoSecondSteps_data()
{
    QTest::addColumn<QDateTime>("time");
    // An invalid expected time means localDosDateTime must return nothing.
    QTest::addColumn<QDateTime>("expected"); // invalid: no time
    const auto local = [](int y, int mo, int d, int h, int mi, int s) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
    };
    QTest::newRow("odd second") << local(2020, 6, 15, 12, 30, 45) << local(2020, 6, 15, 12, 30, 44);
    QTest::newRow("even second") << local(2020, 6, 15, 12, 30, 44) << local(2020, 6, 15, 12, 30, 44);
    // 00:00:01 on 1 January 1980 drops to 00:00:00, the first moment this form holds.
    QTest::newRow("first moment") << local(1980, 1, 1, 0, 0, 1) << local(1980, 1, 1, 0, 0, 0);
    QTest::newRow("before 1980") << local(1979, 12, 31, 23, 59, 59) << QDateTime();
    // Times before 1980 or after 2107 fall outside the range and give no value.
    QTest::newRow("after 2107") << local(2108, 1, 1, 0, 0, 0) << QDateTime();
}

void TestFileFind::localTimesInTwoSecondSteps()
{
    QFETCH(QDateTime, time);
    QFETCH(QDateTime, expected);
    // The nanoseconds are nearly a whole second, yet 12:30:45.999999999 still becomes 12:30:44:
    // the fraction is dropped, never rounded up.
    const auto converted = localDosDateTime(FileTime{time.toSecsSinceEpoch(), 999999999});
    QCOMPARE(converted.has_value(), expected.isValid());
    if (converted)
        QCOMPARE(converted->toDateTime(), expected);
}

QTEST_GUILESS_MAIN(TestFileFind)
#include "test_file_find.moc"
