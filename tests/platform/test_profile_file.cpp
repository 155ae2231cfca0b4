#include "file_bytes.h"
#include "file_names.h"
#include "profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "設定" in Shift-JIS, as settings files written on Windows have it.
const QByteArray kShiftJisWord("\x90\xdd\x92\xe8");

} // namespace

class TestProfileFile : public QObject
{
    Q_OBJECT
private slots:
    void reading_data();
    void reading();
    void readLimit();
    void writing_data();
    void writing();
    void unsafeValuesAreRefused_data();
    void unsafeValuesAreRefused();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void pathsByTheirBytes_data();
    void pathsByTheirBytes();
    void fileIsReplacedWhole();
    void writeFailures();
};

void TestProfileFile::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> missing;
    const auto value = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };

    QTest::newRow("plain") << QByteArray("[SET]\nM_LEFT=120\n") << "SET"
                           << "M_LEFT" << value("120");
    QTest::newRow("names without letter case") << QByteArray("[set1]\nc0=3\n") << "SET1"
                                               << "C0" << value("3");
    QTest::newRow("section of another name") << QByteArray("[SET]\nC0=3\n") << "SET1"
                                             << "C0" << missing;
    QTest::newRow("missing key") << QByteArray("[SET1]\nC1=3\n") << "SET1"
                                 << "C0" << missing;
    QTest::newRow("empty file") << QByteArray() << "SET1"
                                << "C0" << missing;
    QTest::newRow("key before any section") << QByteArray("C0=3\n[SET1]\n") << "SET1"
                                            << "C0" << missing;
    QTest::newRow("first of duplicate keys") << QByteArray("[SET1]\nC0=3\nC0=4\n") << "SET1"
                                             << "C0" << value("3");
    QTest::newRow("first of duplicate sections") << QByteArray("[SET1]\nC1=1\n[SET1]\nC0=4\n") << "SET1"
                                                 << "C0" << missing;
    QTest::newRow("first duplicate section holds it") << QByteArray("[SET1]\nC0=3\n[set1]\nC0=4\n") << "SET1"
                                                      << "C0" << value("3");
    QTest::newRow("blanks around names and value") << QByteArray("  [ SET1 ]  \n\t C0 \t=  12 \t\n") << "SET1"
                                                   << "C0" << value("12");
    QTest::newRow("double quotes") << QByteArray("[S]\nK=\" a b \"\n") << "S"
                                   << "K" << value(" a b ");
    QTest::newRow("single quotes") << QByteArray("[S]\nK='x'\n") << "S"
                                   << "K" << value("x");
    QTest::newRow("one pair only") << QByteArray("[S]\nK=\"\"x\"\"\n") << "S"
                                   << "K" << value("\"x\"");
    QTest::newRow("quotes that differ") << QByteArray("[S]\nK=\"x'\n") << "S"
                                        << "K" << value("\"x'");
    QTest::newRow("a lone quote") << QByteArray("[S]\nK=\"\n") << "S"
                                  << "K" << value("\"");
    QTest::newRow("empty value") << QByteArray("[S]\nK=\n") << "S"
                                 << "K" << value("");
    QTest::newRow("equals sign in the value") << QByteArray("[S]\nK=a=b\n") << "S"
                                              << "K" << value("a=b");
    QTest::newRow("line without equals sign is no key") << QByteArray("[S]\nK\nK=2\n") << "S"
                                                        << "K" << value("2");
    QTest::newRow("only a line without equals sign") << QByteArray("[S]\nK\n") << "S"
                                                     << "K" << missing;
    QTest::newRow("section without closing bracket") << QByteArray("[S\nK=1\n") << "S"
                                                     << "K" << value("1");
    QTest::newRow("crlf and no final break") << QByteArray("[S]\r\nK=7\r\nL=8") << "S"
                                             << "L" << value("8");
    QTest::newRow("lone cr") << QByteArray("[S]\rK=7\r") << "S"
                             << "K" << value("7");
    QTest::newRow("comment is not the key") << QByteArray("[S]\n;K=1\nK=2\n") << "S"
                                            << "K" << value("2");
    QTest::newRow("utf-8") << QByteArray("[SET2]\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\n") << "SET2"
                           << "C11" << value("/home/u/動画");
    QTest::newRow("shift-jis") << QByteArray("[SET2]\r\nC11=D:\\") + kShiftJisWord + "\r\n"
                               << "SET2"
                               << "C11" << value("D:\\設定");
    QTest::newRow("shift-jis line among utf-8 lines")
        << QByteArray("[SET2]\nA=\xe5\x8b\x95\nC11=") + kShiftJisWord + "\n"
        << "SET2"
        << "C11" << value("設定");
    const QString utf16Text = QString::fromUtf8("[SET2]\r\nC11=/home/u/動画\r\n");
    QByteArray littleEndian("\xFF\xFE");
    QByteArray bigEndian("\xFE\xFF");
    for (const QChar c : utf16Text) {
        littleEndian += char(c.unicode() & 0xFF);
        littleEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() >> 8);
        bigEndian += char(c.unicode() & 0xFF);
    }
    QTest::newRow("utf-16 little endian with its mark") << littleEndian << "SET2"
                                                        << "C11" << value("/home/u/動画");
    QTest::newRow("utf-16 big endian with its mark") << bigEndian << "SET2"
                                                     << "C11" << value("/home/u/動画");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe[S]\x00\n\x81\nK=\x01\x02\n", 15) << "S"
                            << "K" << missing;
}

void TestProfileFile::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(Platform::ProfileText(file).value(section, key), expected);
}

void TestProfileFile::readLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    writeFile(path, "[SET2]\nC11=" + QByteArray(1024 * 1024, 'a') + "\nC12=1\n");
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11")),
             QString(2047, QLatin1Char('a')));
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C12")), QStringLiteral("1"));

    // A character outside the basic plane is not cut in half at the limit.
    writeFile(path, "[S]\nK=" + QByteArray(2046, 'a') + "\xf0\x9f\x8e\xac\n");
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("S"), QStringLiteral("K")),
             QString(2046, QLatin1Char('a')));

    QVERIFY(!Platform::readProfileString(dir.filePath(QStringLiteral("missing.ini")), QStringLiteral("S"),
                                         QStringLiteral("K")));
    QVERIFY(!Platform::readProfileString(dir.path(), QStringLiteral("S"), QStringLiteral("K")));
}

void TestProfileFile::writing_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QByteArray() << "SET"
                              << "M_LEFT"
                              << "20" << QByteArray("[SET]\nM_LEFT=20\n");
    QTest::newRow("new section after the last") << QByteArray("[SET]\r\nM_LEFT=20\r\n") << "SET1"
                                                << "C0"
                                                << "1" << QByteArray("[SET]\r\nM_LEFT=20\r\n[SET1]\r\nC0=1\r\n");
    QTest::newRow("last line without a break gets the file's break")
        << QByteArray("[SET]\r\nM_LEFT=20") << "SET"
        << "M_TOP"
        << "5" << QByteArray("[SET]\r\nM_LEFT=20\r\nM_TOP=5\r\n");
    QTest::newRow("value replaced, key keeps its spelling")
        << QByteArray("; mine\r\n[set]\r\n  m_left = 1 \r\nM_TOP=2\r\n") << "SET"
        << "M_LEFT"
        << "300" << QByteArray("; mine\r\n[set]\r\nm_left=300\r\nM_TOP=2\r\n");
    QTest::newRow("new key before the blank lines of its section")
        << QByteArray("[SET]\nM_LEFT=1\n\n\n[Other]\nx=y\n") << "SET"
        << "M_TOP"
        << "2" << QByteArray("[SET]\nM_LEFT=1\nM_TOP=2\n\n\n[Other]\nx=y\n");
    QTest::newRow("new key in an empty section") << QByteArray("[SET]\n[Other]\n") << "SET"
                                                 << "M_TOP"
                                                 << "2" << QByteArray("[SET]\nM_TOP=2\n[Other]\n");
    QTest::newRow("first of duplicate keys is written") << QByteArray("[S]\nK=1\nK=2\n") << "S"
                                                        << "K"
                                                        << "3" << QByteArray("[S]\nK=3\nK=2\n");
    QTest::newRow("first of duplicate sections is written") << QByteArray("[S]\nA=1\n[S]\nK=2\n") << "S"
                                                            << "K"
                                                            << "3" << QByteArray("[S]\nA=1\nK=3\n[S]\nK=2\n");
    QTest::newRow("foreign lines keep their bytes")
        << QByteArray("\xef\xbb\xbf;") + kShiftJisWord + "\r\n[SET2]\nC12=0\r[X]\n\x81\xff\n"
        << "SET2"
        << "C12"
        << "1" << QByteArray("\xef\xbb\xbf;") + kShiftJisWord + "\r\n[SET2]\nC12=1\r[X]\n\x81\xff\n";
    QTest::newRow("value in utf-8") << QByteArray("[SET2]\r\nC11=D:\\") + kShiftJisWord + "\r\n"
                                    << "SET2"
                                    << "C11"
                                    << "/home/u/動画"
                                    << QByteArray("[SET2]\r\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\r\n");
    QTest::newRow("blanks kept by quotes") << QByteArray() << "S"
                                           << "K"
                                           << " a " << QByteArray("[S]\nK=\" a \"\n");
    QTest::newRow("enclosing quotes kept by quotes") << QByteArray() << "S"
                                                     << "K"
                                                     << "'a'" << QByteArray("[S]\nK=\"'a'\"\n");
    QTest::newRow("empty value") << QByteArray() << "S"
                                 << "K"
                                 << "" << QByteArray("[S]\nK=\n");
}

void TestProfileFile::writing()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    Platform::ProfileText text(before);
    QVERIFY(text.setValue(section, key, value));
    QCOMPARE(text.bytes(), after);
    QCOMPARE(Platform::ProfileText(after).value(section, key), value);
}

void TestProfileFile::unsafeValuesAreRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Each would add lines to the file or lose characters.
    QTest::newRow("line feed in value") << "SET2"
                                        << "C11"
                                        << "/tmp/a\nC12=1";
    QTest::newRow("carriage return in value") << "SET2"
                                              << "C11"
                                              << "/tmp/a\r";
    QTest::newRow("nul in value") << "SET2"
                                  << "C11" << QString(QChar(0));
    QTest::newRow("half a character") << "SET2"
                                      << "C11" << QString(QChar(0xD800));
    QTest::newRow("undecodable byte of a file name") << "SET2"
                                                     << "C11" << QString(QChar(0xDCFF));
    QTest::newRow("bracket in section") << "S]x"
                                        << "K"
                                        << "1";
    QTest::newRow("equals sign in key") << "S"
                                        << "K=x"
                                        << "1";
}

void TestProfileFile::unsafeValuesAreRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before("[SET2]\nC11=/old\n");
    Platform::ProfileText text(before);
    QVERIFY(!text.setValue(section, key, value));
    QCOMPARE(text.bytes(), before);
}

void TestProfileFile::writtenValuesReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "/home/u/out";
    QTest::newRow("japanese") << "/home/u/動画";
    QTest::newRow("blanks") << "  /tmp/x  ";
    QTest::newRow("quoted") << "\"/tmp/x\"";
    QTest::newRow("inner quotes") << "a\"b'c";
    QTest::newRow("equals and brackets") << "[a]=b";
    QTest::newRow("tab") << "\tx";
}

void TestProfileFile::writtenValuesReadBack()
{
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11"), value));
    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET2"), QStringLiteral("C12"), QStringLiteral("1")));
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11")), value);
}

void TestProfileFile::pathsByTheirBytes_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("storable");
    QTest::newRow("utf-8") << QByteArray("/home/u/\xe5\x8b\x95\xe7\x94\xbb") << true;
    QTest::newRow("shift-jis") << QByteArray("/srv/\x93\xae\x89\xe6") << true;
    QTest::newRow("shift-jis below a utf-8 folder")
        << QByteArray("/srv/\xe5\x8b\x95\xe7\x94\xbb/\x93\xae\x89\xe6") << true;
    QTest::newRow("shift-jis with blanks at the ends") << QByteArray(" \x93\xae\x89\xe6 ") << true;
    QTest::newRow("latin-1") << QByteArray("/srv/caf\xe9") << false;
    QTest::newRow("a byte of neither") << QByteArray("/srv/\xff") << false;
    QTest::newRow("a shift-jis code that reads back as another") << QByteArray("/srv/\xed\x40") << false;
    QTest::newRow("line feed") << QByteArray("/srv/a\nb") << false;
}

void TestProfileFile::pathsByTheirBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, storable);
    const QString path = Platform::decodeFileName(name);
    const std::optional<QByteArray> stored = Platform::storedPathBytes(path);
    QCOMPARE(stored.has_value(), storable);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tolvane.ini"));
    const QString section = QStringLiteral("SET2");
    const QString key = QStringLiteral("C11");
    if (storable) {
        // The name's own bytes go into the file, and read back as the same name.
        QCOMPARE(*stored, name);
        QVERIFY(Platform::writeProfileString(file, section, QStringLiteral("C10"), QString::fromUtf8("動画")));
        QVERIFY(Platform::writeProfileBytes(file, section, key, *stored));
        QVERIFY(Platform::writeProfileString(file, section, QStringLiteral("C12"), QStringLiteral("1")));
        QCOMPARE(Platform::readProfilePath(file, section, key), path);
        QCOMPARE(Platform::readProfileString(file, section, QStringLiteral("C10")), QString::fromUtf8("動画"));
        QCOMPARE(Platform::readProfileString(file, section, QStringLiteral("C12")), QStringLiteral("1"));
    } else if (!name.contains('\n')) {
        // Found in a file, such bytes would read as another name: they name none.
        writeFile(file, "[SET2]\r\nC11=" + name + "\r\n");
        QCOMPARE(Platform::readProfilePath(file, section, key), std::nullopt);
    }
}

void TestProfileFile::fileIsReplacedWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    writeFile(path, "[SET]\nM_LEFT=1\n");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET"), QStringLiteral("M_LEFT"), QStringLiteral("2")));
    QCOMPARE(readBack(path), QByteArray("[SET]\nM_LEFT=2\n"));
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QVERIFY(after.st_ino != before.st_ino); // a new file took the old one's name
    QCOMPARE(after.st_mode & 07777, 0640u);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tolvane.ini")});

    // Through a link, the file it points to is replaced and the link stays.
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    writeFile(target, "[S]\nK=1\n");
    QVERIFY(QFile::link(target, link));
    QVERIFY(Platform::writeProfileString(link, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("2")));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBack(target), QByteArray("[S]\nK=2\n"));

    // A file name that is not UTF-8 is written by its exact bytes.
    const QString odd = dir.path() + QStringLiteral("/") + QChar(0xDC90) + QStringLiteral(".ini");
    QVERIFY(Platform::writeProfileString(odd, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
    const QByteArray oddBytes = QFile::encodeName(dir.path()) + "/\x90.ini";
    QVERIFY(::access(oddBytes.constData(), F_OK) == 0);
    QCOMPARE(Platform::readProfileString(odd, QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
    ::unlink(oddBytes.constData()); // the temporary folder cannot name it to remove it
}

void TestProfileFile::writeFailures()
{
    QTemporaryDir dir;
    // A folder in the file's place: nothing is written and the folder stays as it was.
    const QString folder = dir.filePath(QStringLiteral("Tolvane.ini"));
    QVERIFY(QDir().mkdir(folder));
    writeFile(folder + QStringLiteral("/inside.txt"), "keep");
    QVERIFY(!Platform::writeProfileString(folder, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("1")));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(readBack(folder + QStringLiteral("/inside.txt")), QByteArray("keep"));

    // A folder that does not exist is not made here.
    QVERIFY(!Platform::writeProfileString(dir.filePath(QStringLiteral("none/Tolvane.ini")), QStringLiteral("S"),
                                          QStringLiteral("K"), QStringLiteral("1")));
    // A refused value leaves the file as it was.
    const QString path = dir.filePath(QStringLiteral("other.ini"));
    writeFile(path, "[S]\nK=1\n");
    QVERIFY(!Platform::writeProfileString(path, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\nb")));
    QCOMPARE(readBack(path), QByteArray("[S]\nK=1\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("other.ini")});
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
