/*
 * Checks the Platform file-name layer with names that start as raw bytes. Decoding bytes to a
 * QString and encoding them back must give the same bytes. Text that no byte string decodes to
 * must name nothing. File operations must reach the entry the bytes name, not the one Qt's own
 * decoding would name. The Scratch helper makes entries of each kind (file, link, dangling link,
 * fifo, folder) with POSIX calls inside a QTemporaryDir, and the tests compare Platform's answers
 * with lstat, readlink and read on the same bytes.
 */
#include "file_names.h"
#include "files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries of every kind, made through the system calls by the exact bytes of their names.
class Scratch
{
public:
    // Qt cannot name what is inside by its bytes, so the folder goes by the system's calls.
    ~Scratch() { Platform::removeFolderTree(Platform::decodeFileName(QFile::encodeName(m_dir.path()))); }
    // Each test checks this first; without the temporary folder, every name built by raw would
    // point at nothing.
    bool isValid() const { return m_dir.isValid(); }
    // Joins the folder's bytes and the entry's bytes with a slash. The entry name never passes
    // through QString, so every byte of it reaches the system call as given.
    QByteArray raw(const QByteArray& name) const { return QFile::encodeName(m_dir.path()) + '/' + name; }
    // The same name in the QString form the Platform functions under test take.
    QString path(const QByteArray& name) const { return Platform::decodeFileName(raw(name)); }

    // "file", "link to a file", "dangling link", "fifo", "folder", or "none".
    bool make(const QByteArray& kind, const QByteArray& name, const QByteArray& bytes = "older") const
    {
        const QByteArray at = raw(name);
        if (kind == "file")
            return write(at, bytes);
        // The target is written beside the link under the name plus " target", and the link holds
        // that relative name, so it resolves inside the same folder; the bytes go into the target
        // file, not the link.
        if (kind == "link to a file")
            return write(raw(name + " target"), bytes) && ::symlink((name + " target").constData(), at) == 0;
        // The link text names a sibling that is never made, so following the link fails while the
        // link itself exists.
        if (kind == "dangling link")
            return ::symlink((name + " nowhere").constData(), at) == 0;
        if (kind == "fifo")
            return ::mkfifo(at.constData(), 0600) == 0;
        if (kind == "folder")
            return ::mkdir(at.constData(), 0700) == 0;
        // Any other kind makes nothing; only "none" counts as success, so a misspelt kind fails
        // the caller's QVERIFY.
        return kind == "none";
    }
    // The bytes of a file (through a link), or nothing when it cannot be read.
    std::optional<QByteArray> content(const QByteArray& name) const
    {
        // Not blocking: a fifo reads as empty rather than waiting for a writer.
        const int fd = ::open(raw(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // A missing entry or a dangling link fails to open here, giving nullopt, which the tests
        // tell apart from an empty file.
        if (fd < 0)
            return std::nullopt;
        QByteArray bytes;
        char buffer[4096];
        ssize_t size = 0;
        // Reads until read returns 0 at end of file or -1 on an error, appending each chunk of up
        // to 4096 bytes.
        while ((size = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, size);
        ::close(fd);
        // A folder opens read-only but read on it fails, so it ends here as nullopt like any
        // unreadable entry.
        if (size < 0)
            return std::nullopt;
        return bytes;
    }
    // lstat does not follow a link in the last name, so this is true for a dangling link as well.
    bool isLink(const QByteArray& name) const
    {
        struct stat info;
        return ::lstat(raw(name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    // readlink adds no terminating NUL, so the returned length bounds the bytes; an entry that is
    // not a link gives an empty array.
    QByteArray linkText(const QByteArray& name) const
    {
        char buffer[4096];
        const ssize_t size = ::readlink(raw(name).constData(), buffer, sizeof buffer);
        return size < 0 ? QByteArray() : QByteArray(buffer, size);
    }

private:
    // O_CREAT with O_EXCL fails when anything already has the name, a dangling link included, so
    // make never writes over or through an existing entry.
    static bool write(const QByteArray& at, const QByteArray& bytes)
    {
        const int fd = ::open(at.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        // A short write counts as failure, and the descriptor is closed either way before the
        // result is returned.
        const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
        return ::close(fd) == 0 && written;
    }

    // Owns the scratch folder; its path comes from Qt, while every name inside it is built as
    // bytes by raw.
    QTemporaryDir m_dir;
};

} // namespace

// Names are bytes in the file system; these tests start from the bytes, never from text that Qt
// has already cleaned.
class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    // Each *_data slot fills the table for the slot of the same name, and QtTest runs that slot
    // once per row.
    void roundTrip_data();
    void roundTrip();
    void textThatNamesNothing_data();
    void textThatNamesNothing();
    void display_data();
    void display();
    void operationsUseTheExactBytes();
    void rootSpellings_data();
    void rootSpellings();
    void entryKinds_data();
    void entryKinds();
    void renameNoReplace_data();
    void renameNoReplace();
    void createExclusive_data();
    void createExclusive();
};

// Rows that read as UTF-8 must decode to the same text Qt's UTF-8 decoding gives. The other rows
// hold bytes that are not valid UTF-8, so the decoded text must differ from fromUtf8, yet it must
// still encode back byte for byte.
void TestFileNames::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readsAsUtf8");

    QTest::newRow("ascii") << QByteArray("/tmp/clip.avi") << true;
    QTest::newRow("utf-8 japanese") << QString::fromUtf8("/tmp/動画.avi").toUtf8() << true;
    QTest::newRow("utf-8 outside the BMP") << QByteArray("/tmp/\xF0\x9F\x8E\xA5.avi") << true;
    // A leading byte-order mark must stay a character of the name rather than be dropped, or the
    // bytes would not come back.
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF"
                                                         "clip")
                                           << true;
    QTest::newRow("shift-jis") << QByteArray("/tmp/\x95\x5c\x8e\xa6.avi") << false;
    QTest::newRow("latin-1") << QByteArray("/tmp/caf\xe9.avi") << false;
    QTest::newRow("truncated utf-8 sequence") << QByteArray("a\xE3\x81") << false;
    // Encoded surrogates and overlong forms are invalid UTF-8, so they must be kept as raw bytes
    // like any other invalid sequence.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("utf-8 then a stray byte") << QByteArray("\xE5\x8B\x95\xFF") << false;
    // All 128 high bytes in order. The name starts with a lone continuation byte, so it cannot be
    // UTF-8, and every one of those bytes must survive the round trip.
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b)
            all.append(char(b));
        return all;
    }() << false;
}

void TestFileNames::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readsAsUtf8);
    const QString text = Platform::decodeFileName(bytes);
    // Comparing with a filled optional checks both that encoding succeeded and that it gave back
    // the original bytes.
    QCOMPARE(Platform::encodeFileName(text), std::optional<QByteArray>(bytes));
    if (readsAsUtf8)
        QCOMPARE(text.toUtf8(), bytes);
    else
        QVERIFY(text != QString::fromUtf8(bytes));
}

// Each row is text the encoder must refuse: a NUL, which a POSIX name cannot hold, or an unpaired
// surrogate that the test expects no byte sequence to decode to.
void TestFileNames::textThatNamesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nul inside") << QStringLiteral("/tmp/r/top/") + QChar(0);
    QTest::newRow("nul before junk") << QStringLiteral("a.avi") + QChar(0) + QStringLiteral("junk");
    QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(char16_t(0xD800));
    QTest::newRow("low surrogate no byte decodes to") << QStringLiteral("a") + QChar(char16_t(0xDC10));
}

// The refusal must carry through to the file queries, which report false or nothing rather than
// acting on an altered name such as the text cut at its NUL.
void TestFileNames::textThatNamesNothing()
{
    QFETCH(QString, text);
    QVERIFY(!Platform::encodeFileName(text));
    QVERIFY(!Platform::fileExists(text));
    QVERIFY(!Platform::fileSize(text));
}

// Each part between slashes is shown in the encoding the row names, so one path can mix encodings,
// as in the third row. Line feed, tab and delete are shown as the Unicode control pictures, so a
// shown name stays on one line.
void TestFileNames::display_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("utf-8 as it is") << QString::fromUtf8("/v/動画.avi").toUtf8() << QString::fromUtf8("/v/動画.avi");
    QTest::newRow("shift-jis part") << QByteArray("/v/\x95\x5c\x8e\xa6.avi") << QString::fromUtf8("/v/表示.avi");
    QTest::newRow("shift-jis folder, utf-8 file")
        << QByteArray("/\x93\xae\x89\xe6/") + QString::fromUtf8("動画.avi").toUtf8()
        << QString::fromUtf8("/動画/動画.avi");
    QTest::newRow("latin-1 part") << QByteArray("/v/caf\xe9.avi") << QString::fromUtf8("/v/café.avi");
    QTest::newRow("line feed") << QByteArray("/v/new\nline.avi") << QString::fromUtf8("/v/new␊line.avi");
    QTest::newRow("tab and delete") << QByteArray("a\tb\x7f") << QString::fromUtf8("a␉b␡");
}

// Goes through decodeFileName first, as the program would, so the display works on the lossless
// text and not on the bytes.
void TestFileNames::display()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(Platform::displayFileName(Platform::decodeFileName(bytes)), shown);
}

void TestFileNames::operationsUseTheExactBytes()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    // A name that is not valid UTF-8, made with open so that the entry exists under exactly these
    // bytes and holds five bytes.
    const QByteArray raw = folder + "/\x95\x5c\x8e\xa6 caf\xe9.avi";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "12345", 5), 5);
    ::close(fd);

    const QString path = Platform::decodeFileName(raw);
    QVERIFY(Platform::fileExists(path));
    QVERIFY(!Platform::folderExists(path));
    QCOMPARE(Platform::fileSize(path), std::optional<qint64>(5));
    // An extra "./" still names the same file, so sameFile must compare the entries rather than
    // the text.
    QVERIFY(Platform::sameFile(path, Platform::decodeFileName(folder + "/./\x95\x5c\x8e\xa6 caf\xe9.avi")));
    // The name Qt makes of those bytes names another file.
    QVERIFY(!Platform::fileExists(QFile::decodeName(raw)));

    // Three nested levels, each named by non-UTF-8 bytes, none of which exists yet; createFolders
    // must make all of them.
    const QString nested = Platform::decodeFileName(folder + "/\x83\x65/\xff/deep");
    QVERIFY(Platform::createFolders(nested));
    QVERIFY(Platform::folderExists(nested));
    // Checked with access on the raw bytes rather than through Platform, so a decoding that made
    // some other folder would fail here.
    QVERIFY(::access((folder + "/\x83\x65/\xff/deep").constData(), F_OK) == 0);
    // An empty path, and a path beneath a regular file, cannot become folders and must report
    // failure.
    QVERIFY(!Platform::createFolders(QString()));
    QVERIFY(!Platform::createFolders(path + QStringLiteral("/below a file")));

    // The first removal succeeds; the second finds nothing, so removeFile must report a missing
    // file as failure.
    QVERIFY(Platform::removeFile(path));
    QVERIFY(::access(raw.constData(), F_OK) != 0);
    QVERIFY(!Platform::removeFile(path));
    // Qt's own removal cannot name these folders.
    for (const char* level : {"/\x83\x65/\xff/deep", "/\x83\x65/\xff", "/\x83\x65"})
        QCOMPARE(::rmdir((folder + level).constData()), 0);
}

// Every spelling that resolves to / counts, including ".." at the root. "/tmp/.." counts while
// "/no such folder/.." does not, so the check goes by the file system rather than by trimming the
// text.
void TestFileNames::rootSpellings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("root");
    for (const char* spelling : {"/", "//", "/.", "/..", "/./", "/tmp/..", "///."})
        QTest::newRow(spelling) << QString::fromLatin1(spelling) << true;
    QTest::newRow("/tmp") << QStringLiteral("/tmp") << false;
    QTest::newRow("missing") << QStringLiteral("/no such folder/..") << false;
}

void TestFileNames::rootSpellings()
{
    QFETCH(QString, path);
    QFETCH(bool, root);
    QCOMPARE(Platform::isFileSystemRoot(path), root);
}

// A link to a file counts as regular and has a followed identity, but entryIdentity sees the link
// itself, so the two differ. A dangling link has only its own identity. A fifo and a folder are
// seen both ways but are not regular.
void TestFileNames::entryKinds_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<bool>("regular");
    QTest::addColumn<bool>("followed");   // fileIdentity finds something
    QTest::addColumn<bool>("itselfSeen"); // entryIdentity finds something
    QTest::addColumn<bool>("sameEntry");  // both name the same entry

    QTest::newRow("file") << QByteArray("file") << true << true << true << true;
    QTest::newRow("link to a file") << QByteArray("link to a file") << true << true << true << false;
    QTest::newRow("dangling link") << QByteArray("dangling link") << false << false << true << false;
    QTest::newRow("fifo") << QByteArray("fifo") << false << true << true << true;
    QTest::newRow("folder") << QByteArray("folder") << false << true << true << true;
    QTest::newRow("nothing") << QByteArray("none") << false << false << false << false;
}

void TestFileNames::entryKinds()
{
    QFETCH(QByteArray, kind);
    QFETCH(bool, regular);
    QFETCH(bool, followed);
    QFETCH(bool, itselfSeen);
    QFETCH(bool, sameEntry);
    Scratch scratch;
    QVERIFY(scratch.isValid());
    // Non-UTF-8 bytes plus a line feed, so every query is tried on a name that Qt's own decoding
    // could not spell.
    const QByteArray name("\x95\x5c\x8e\xa6 caf\xe9\n.mp4");
    QVERIFY(scratch.make(kind, name));
    const QString path = scratch.path(name);

    QCOMPARE(Platform::isRegularFile(path), regular);
    const auto followedIdentity = Platform::fileIdentity(path);
    const auto ownIdentity = Platform::entryIdentity(path);
    QCOMPARE(followedIdentity.has_value(), followed);
    QCOMPARE(ownIdentity.has_value(), itselfSeen);
    // sameEntry holds only when both identities exist and are equal; for a link they belong to the
    // link and to its target.
    QCOMPARE(ownIdentity && followedIdentity && *ownIdentity == *followedIdentity, sameEntry);
    if (ownIdentity) {
        struct stat info;
        QCOMPARE(::lstat(scratch.raw(name).constData(), &info), 0);
        // entryIdentity must report the entry's own inode and device, as lstat gives them without
        // following a link.
        QCOMPARE(ownIdentity->inode, quint64(info.st_ino));
        QCOMPARE(ownIdentity->device, quint64(info.st_dev));
    }
}

// Any entry at the target name, a dangling link or a folder included, counts as taken, so
// renameNoReplace never replaces anything. A source that is a link is moved as the link itself.
void TestFileNames::renameNoReplace_data()
{
    QTest::addColumn<QByteArray>("sourceKind");
    QTest::addColumn<QByteArray>("targetKind");
    QTest::addColumn<int>("error"); // 0 when the rename is to succeed

    QTest::newRow("file onto a free name") << QByteArray("file") << QByteArray("none") << 0;
    QTest::newRow("file onto a taken name") << QByteArray("file") << QByteArray("file") << EEXIST;
    QTest::newRow("file onto a dangling link") << QByteArray("file") << QByteArray("dangling link") << EEXIST;
    QTest::newRow("file onto a folder") << QByteArray("file") << QByteArray("folder") << EEXIST;
    QTest::newRow("link as the link") << QByteArray("link to a file") << QByteArray("none") << 0;
    QTest::newRow("link onto a taken name") << QByteArray("link to a file") << QByteArray("file") << EEXIST;
    QTest::newRow("dangling link as the link") << QByteArray("dangling link") << QByteArray("none") << 0;
    QTest::newRow("nothing to rename") << QByteArray("none") << QByteArray("none") << ENOENT;
}

void TestFileNames::renameNoReplace()
{
    QFETCH(QByteArray, sourceKind);
    QFETCH(QByteArray, targetKind);
    QFETCH(int, error);
    Scratch scratch;
    QVERIFY(scratch.isValid());
    const QByteArray source("\x95\x5c new\n.mp4");
    const QByteArray target("caf\xe9 old.mp4");
    // The sizes differ, 1234 bytes for the source and 4321 for the target, so content can tell
    // which file ended up under which name.
    QVERIFY(scratch.make(sourceKind, source, QByteArray(1234, 'n')));
    QVERIFY(scratch.make(targetKind, target, QByteArray(4321, 'o')));
    // Snapshots taken before the rename: each entry's own identity, the source's link text, and
    // the bytes read through any link.
    const auto sourceBefore = Platform::entryIdentity(scratch.path(source));
    const auto targetBefore = Platform::entryIdentity(scratch.path(target));
    const QByteArray sourceLink = scratch.linkText(source);
    const auto sourceBytes = scratch.content(source);
    const auto targetBytes = scratch.content(target);

    // Cleared so an errno left over from the setup cannot satisfy the comparison on failure.
    errno = 0;
    const bool renamed = Platform::renameNoReplace(scratch.path(source), scratch.path(target));
    QCOMPARE(renamed, error == 0);
    // On success the source name is gone and the target holds the very same entry; a link stays a
    // link with the same text.
    if (renamed) {
        QVERIFY(!Platform::entryIdentity(scratch.path(source)));
        QCOMPARE(Platform::entryIdentity(scratch.path(target)), sourceBefore);
        QCOMPARE(scratch.isLink(target), sourceKind.contains("link"));
        QCOMPARE(scratch.linkText(target), sourceLink);
        QCOMPARE(scratch.content(target), sourceBytes);
    } else {
        // On failure both names must keep their entries and their bytes unchanged.
        QCOMPARE(errno, error);
        QCOMPARE(Platform::entryIdentity(scratch.path(source)), sourceBefore);
        QCOMPARE(Platform::entryIdentity(scratch.path(target)), targetBefore);
        QCOMPARE(scratch.content(source), sourceBytes);
        QCOMPARE(scratch.content(target), targetBytes);
    }
    // What a link points to is never touched, whichever way the rename went.
    if (sourceKind == "link to a file")
        QCOMPARE(scratch.content(source + " target"), std::optional<QByteArray>(QByteArray(1234, 'n')));
    // A rename that followed the dangling target would create the name that link holds, so that
    // name must still be unreadable.
    if (targetKind == "dangling link")
        QVERIFY(!scratch.content(target + " nowhere"));
}

// Any entry at the name, even a dangling link or a fifo, must make the call fail with EEXIST; only
// a free name gets a new file.
void TestFileNames::createExclusive_data()
{
    QTest::addColumn<QByteArray>("kind"); // what stands at the name before
    QTest::addColumn<int>("error");       // 0 when the file is to be made

    QTest::newRow("free name") << QByteArray("none") << 0;
    QTest::newRow("a file") << QByteArray("file") << EEXIST;
    QTest::newRow("a link to a file") << QByteArray("link to a file") << EEXIST;
    QTest::newRow("a dangling link") << QByteArray("dangling link") << EEXIST;
    QTest::newRow("a fifo") << QByteArray("fifo") << EEXIST;
}

void TestFileNames::createExclusive()
{
    QFETCH(QByteArray, kind);
    QFETCH(int, error);
    Scratch scratch;
    QVERIFY(scratch.isValid());
    const QByteArray name("\x83\x65\xff.mp4");
    QVERIFY(scratch.make(kind, name, QByteArray(4321, 'o')));
    const auto before = Platform::entryIdentity(scratch.path(name));
    const auto bytesBefore = scratch.content(name);

    // With a mask of 027 the new file's mode is predictable, 0640, which the success branch
    // checks; the old mask is restored right after the call.
    const mode_t mask = ::umask(027);
    errno = 0;
    const auto made = Platform::createExclusive(scratch.path(name));
    // Saved at once, so no later call can change errno before it is compared.
    const int madeError = errno;
    ::umask(mask);

    QCOMPARE(made.has_value(), error == 0);
    if (made) {
        // The identity createExclusive returns must be the one of the entry now at the name, and
        // that entry must be an empty regular file.
        QCOMPARE(Platform::entryIdentity(scratch.path(name)), made);
        QCOMPARE(scratch.content(name), std::optional<QByteArray>(QByteArray()));
        struct stat info;
        QCOMPARE(::lstat(scratch.raw(name).constData(), &info), 0);
        QVERIFY(S_ISREG(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0640)); // the umask applies
    } else {
        QCOMPARE(madeError, error);
        // On failure the entry that was there, and the bytes read through it, must be unchanged.
        QCOMPARE(Platform::entryIdentity(scratch.path(name)), before);
        QCOMPARE(scratch.content(name), bytesBefore);
    }
    // A link's target is never made or written through it.
    QVERIFY(!scratch.content(name + " nowhere"));
    if (kind == "link to a file")
        QCOMPARE(scratch.content(name + " target"), std::optional<QByteArray>(QByteArray(4321, 'o')));
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
