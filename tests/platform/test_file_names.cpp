#include "file_names.h"
#include "files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Names are bytes in the file system; these tests start from the bytes, never from text that Qt
// has already cleaned.
class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void textThatNamesNothing_data();
    void textThatNamesNothing();
    void display_data();
    void display();
    void operationsUseTheExactBytes();
    void rootSpellings_data();
    void rootSpellings();
};

void TestFileNames::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readsAsUtf8");

    QTest::newRow("ascii") << QByteArray("/tmp/clip.avi") << true;
    QTest::newRow("utf-8 japanese") << QString::fromUtf8("/tmp/動画.avi").toUtf8() << true;
    QTest::newRow("utf-8 outside the BMP") << QByteArray("/tmp/\xF0\x9F\x8E\xA5.avi") << true;
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF"
                                                         "clip")
                                           << true;
    QTest::newRow("shift-jis") << QByteArray("/tmp/\x95\x5c\x8e\xa6.avi") << false;
    QTest::newRow("latin-1") << QByteArray("/tmp/caf\xe9.avi") << false;
    QTest::newRow("truncated utf-8 sequence") << QByteArray("a\xE3\x81") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB2\x80") << false;
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("utf-8 then a stray byte") << QByteArray("\xE5\x8B\x95\xFF") << false;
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
    QCOMPARE(Platform::encodeFileName(text), std::optional<QByteArray>(bytes));
    if (readsAsUtf8)
        QCOMPARE(text.toUtf8(), bytes);
    else
        QVERIFY(text != QString::fromUtf8(bytes));
}

void TestFileNames::textThatNamesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("nul inside") << QStringLiteral("/tmp/r/top/") + QChar(0);
    QTest::newRow("nul before junk") << QStringLiteral("a.avi") + QChar(0) + QStringLiteral("junk");
    QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(char16_t(0xD800));
    QTest::newRow("low surrogate no byte decodes to") << QStringLiteral("a") + QChar(char16_t(0xDC10));
}

void TestFileNames::textThatNamesNothing()
{
    QFETCH(QString, text);
    QVERIFY(!Platform::encodeFileName(text));
    QVERIFY(!Platform::fileExists(text));
    QVERIFY(!Platform::fileSize(text));
}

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
    const QByteArray raw = folder + "/\x95\x5c\x8e\xa6 caf\xe9.avi";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "12345", 5), 5);
    ::close(fd);

    const QString path = Platform::decodeFileName(raw);
    QVERIFY(Platform::fileExists(path));
    QVERIFY(!Platform::folderExists(path));
    QCOMPARE(Platform::fileSize(path), std::optional<qint64>(5));
    QVERIFY(Platform::sameFile(path, Platform::decodeFileName(folder + "/./\x95\x5c\x8e\xa6 caf\xe9.avi")));
    // The name Qt makes of those bytes names another file.
    QVERIFY(!Platform::fileExists(QFile::decodeName(raw)));

    const QString nested = Platform::decodeFileName(folder + "/\x83\x65/\xff/deep");
    QVERIFY(Platform::createFolders(nested));
    QVERIFY(Platform::folderExists(nested));
    QVERIFY(::access((folder + "/\x83\x65/\xff/deep").constData(), F_OK) == 0);
    QVERIFY(!Platform::createFolders(QString()));
    QVERIFY(!Platform::createFolders(path + QStringLiteral("/below a file")));

    QVERIFY(Platform::removeFile(path));
    QVERIFY(::access(raw.constData(), F_OK) != 0);
    QVERIFY(!Platform::removeFile(path));
    // Qt's own removal cannot name these folders.
    for (const char* level : {"/\x83\x65/\xff/deep", "/\x83\x65/\xff", "/\x83\x65"})
        QCOMPARE(::rmdir((folder + level).constData()), 0);
}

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

QTEST_GUILESS_MAIN(TestFileNames)
#include "test_file_names.moc"
