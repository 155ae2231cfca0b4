/*
 * Tests TIniFile reading and writing of sectioned key=value files, and TIniBatch, which collects
 * writes and applies them all in one UpdateFile call. Integer reads accept decimal, hexadecimal
 * after 0x or $, a sign, blanks and quotes, and give the caller's default for every malformed or
 * overflowing value. String reads tell an empty value apart from a missing key or file. Updates
 * keep the file's other lines and line ends, add new sections at the end, and store a path that is
 * not valid text together with a Bytes key. A failed write raises EIniFileException naming the
 * file, and a failed update leaves the file as it was.
 */
#include "exceptions.h"
#include "ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

class TestIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readInteger_data();
    void readInteger();
    void readString();
    void writeThenRead();
    void batchWritesAtUpdate();
    void failedWriteNamesTheFile();
    void failedUpdateWritesNothing_data();
    void failedUpdateWritesNothing();
};

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");
    // The same default is passed to ReadInteger, so the rows that expect it are exactly the ones
    // that fail to parse.
    const int fallback = -77;

    QTest::newRow("decimal") << QByteArray("C3=2") << 2;
    QTest::newRow("negative") << QByteArray("C3=-350") << -350;
    QTest::newRow("0x is hexadecimal") << QByteArray("C3=0x2") << 2;
    QTest::newRow("0X is hexadecimal") << QByteArray("C3=0X1f") << 31;
    QTest::newRow("0x alone") << QByteArray("C3=0x") << fallback;
    // A prefix with no hexadecimal digit after it is a failure, not zero.
    QTest::newRow("0x then no digits") << QByteArray("C3=0xg") << fallback;
    // The sign comes before the prefix: -0x10 reads as minus sixteen.
    QTest::newRow("minus 0x") << QByteArray("C3=-0x10") << -16;
    QTest::newRow("dollar") << QByteArray("C3=$10") << 16;
    QTest::newRow("blanks around") << QByteArray("C3= 12 ") << 12;
    QTest::newRow("quoted") << QByteArray("C3=\"7\"") << 7;
    QTest::newRow("letters") << QByteArray("C3=abc") << fallback;
    QTest::newRow("digits then letters") << QByteArray("C3=12abc") << fallback;
    QTest::newRow("decimal point") << QByteArray("C3=1.5") << fallback;
    QTest::newRow("too large") << QByteArray("C3=99999999999999999999") << fallback;
    QTest::newRow("largest") << QByteArray("C3=2147483647") << 2147483647;
    // One past the largest int gives the default rather than wrapping round to a negative value.
    QTest::newRow("one past the largest") << QByteArray("C3=2147483648") << fallback;
    QTest::newRow("empty") << QByteArray("C3=") << fallback;
    QTest::newRow("no equals sign") << QByteArray("C3") << fallback;
    QTest::newRow("missing") << QByteArray("C4=1") << fallback;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Tolvane.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Lines end in CRLF here, and the reads below still find the key.
    file.write("[SET1]\r\n" + line + "\r\n");
    file.close();
    const TIniFile ini(file.fileName());
    QCOMPARE(ini.ReadInteger(QStringLiteral("SET1"), QStringLiteral("C3"), -77), expected);
}

void TestIniFile::readString()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("Tolvane.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[SET2]\nC11=\nC12=/x\n");
    file.close();
    const TIniFile ini(file.fileName());
    // An empty value is a value; only a missing key gives the default.
    QCOMPARE(ini.ReadString(QStringLiteral("SET2"), QStringLiteral("C11"), QStringLiteral("d")), QString());
    QCOMPARE(ini.ReadString(QStringLiteral("SET2"), QStringLiteral("C12"), QStringLiteral("d")), QStringLiteral("/x"));
    QCOMPARE(ini.ReadString(QStringLiteral("SET2"), QStringLiteral("C13"), QStringLiteral("d")), QStringLiteral("d"));
    // A file that does not exist reads as if every key were missing.
    const TIniFile none(dir.filePath(QStringLiteral("none.ini")));
    QCOMPARE(none.ReadString(QStringLiteral("SET2"), QStringLiteral("C11"), QStringLiteral("d")), QStringLiteral("d"));
    QCOMPARE(none.ReadInteger(QStringLiteral("SET2"), QStringLiteral("C12"), 5), 5);
}

void TestIniFile::writeThenRead()
{
    QTemporaryDir dir;
    TIniFile ini(dir.filePath(QStringLiteral("Tolvane.ini")));
    ini.WriteInteger(QStringLiteral("SET"), QStringLiteral("M_LEFT"), -40);
    ini.WriteString(QStringLiteral("SET2"), QStringLiteral("C11"), QString::fromUtf8("/home/u/動画"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("SET"), QStringLiteral("M_LEFT"), 0), -40);
    QCOMPARE(ini.ReadString(QStringLiteral("SET2"), QStringLiteral("C11"), QString()),
             QString::fromUtf8("/home/u/動画"));
    QFile file(ini.FileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A file made from nothing gets plain LF line ends, and the text is stored as UTF-8.
    QCOMPARE(file.readAll(), QByteArray("[SET]\nM_LEFT=-40\n[SET2]\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\n"));
}

void TestIniFile::batchWritesAtUpdate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    // The opening comment holds bytes that are not UTF-8 and every line ends in CRLF; the update
    // must keep both.
    const QByteArray before("; \x90\xdd\x92\xe8\r\n[SET]\r\nM_LEFT=1\r\n[SET2]\r\nC11=x\r\nC11Bytes=/srv/%FF\r\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    // The batch holds its own TIniFile; its writes stay in memory until UpdateFile.
    TIniBatch batch{TIniFile(path)};
    batch.WriteInteger(QStringLiteral("SET"), QStringLiteral("M_LEFT"), -40);
    batch.WriteString(QStringLiteral("SET1"), QStringLiteral("C0Name"), QString::fromUtf8("動画"));
    // A name no file name can be is stored empty, its old mark going with it.
    batch.WritePath(QStringLiteral("SET2"), QStringLiteral("C11"), QStringLiteral("/a") + QChar(0));
    // The lone surrogate cannot be stored as UTF-8, so the key gets the replacement character (EF
    // BF BD) and a C12Bytes key gets /srv/%FF, from which ReadPath rebuilds the same surrogate.
    batch.WritePath(QStringLiteral("SET2"), QStringLiteral("C12"), QStringLiteral("/srv/") + QChar(0xDCFF));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before); // nothing before the update
    file.close();

    batch.UpdateFile();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Existing keys change in place, C11Bytes goes with the emptied C11, C12 and its Bytes key
    // join the end of SET2, and the new SET1 section is added last, all with CRLF ends.
    QCOMPARE(file.readAll(), QByteArray("; \x90\xdd\x92\xe8\r\n[SET]\r\nM_LEFT=-40\r\n[SET2]\r\nC11=\r\n"
                                        "C12=/srv/\xef\xbf\xbd\r\nC12Bytes=/srv/%FF\r\n"
                                        "[SET1]\r\nC0Name=\xe5\x8b\x95\xe7\x94\xbb\r\n"));
    const TIniFile ini(path);
    QCOMPARE(ini.ReadPath(QStringLiteral("SET2"), QStringLiteral("C11"), QStringLiteral("d")), QString());
    QCOMPARE(ini.ReadPath(QStringLiteral("SET2"), QStringLiteral("C12"), QStringLiteral("d")),
             QStringLiteral("/srv/") + QChar(0xDCFF));
}

void TestIniFile::failedWriteNamesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    // A folder at the file's path makes the write fail.
    QVERIFY(QDir().mkdir(path)); // a folder where the file should be
    TIniFile ini(path);
    try {
        ini.WriteInteger(QStringLiteral("SET"), QStringLiteral("M_LEFT"), 1);
        QFAIL("the write did not fail");
    } catch (const EIniFileException& error) {
        // The message is the path followed by a fixed Japanese phrase.
        QCOMPARE(error.Message(), path + QString::fromUtf8(" に書き込めません"));
    }
}

namespace {

// Files of this process may grow to so many bytes only, as on a disk with no more room.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead
        // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can
        // raise the soft limit back.
        const rlimit limit{bytes, m_old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restoring in the destructor leaves the process unrestricted even when a check fails and the
    // test returns early.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Not copyable, since two copies would each restore the old limit and handler.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

void TestIniFile::failedUpdateWritesNothing_data()
{
    QTest::addColumn<QString>("failure");
    // A value with a newline would add a line of its own, C0=1, so the update refuses it.
    QTest::newRow("a value that would split its line") << "line break";
    QTest::newRow("no room left on the disk") << "disk full";
}

void TestIniFile::failedUpdateWritesNothing()
{
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    const QByteArray before("[SET]\r\nM_LEFT=1\r\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();

    TIniBatch batch{TIniFile(path)};
    batch.WriteInteger(QStringLiteral("SET"), QStringLiteral("M_LEFT"), 2);
    batch.WriteInteger(QStringLiteral("SET"), QStringLiteral("M_TOP"), 3);
    // Only the line-break row puts a newline in this value; the disk-full row writes a plain one.
    batch.WriteString(QStringLiteral("SET1"), QStringLiteral("C0Name"),
                      failure == QLatin1String("line break") ? QStringLiteral("a\nC0=1") : QStringLiteral("a"));
    std::optional<FileSizeLimit> limit;
    if (failure == QLatin1String("disk full"))
        limit.emplace(before.size());
    QString message;
    try {
        batch.UpdateFile();
    } catch (const EIniFileException& error) {
        message = error.Message();
    }
    // Lifted right after the update, so nothing else runs under the limit.
    limit.reset();
    QCOMPARE(message, path + QString::fromUtf8(" に書き込めません"));
    // Not one key of the batch was written, and no work file or lock is left beside the file.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // Hidden files are listed too, so a dot-named work or lock file would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tolvane.ini")});
}

// Runs without a GUI application, since only files are touched.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
