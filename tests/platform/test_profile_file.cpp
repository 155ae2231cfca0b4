/*
 * Checks Platform::ProfileText, an in-memory INI text that reads and edits keys while lines it
 * does not touch keep their exact bytes. Also checks the file functions built on it, which read or
 * write one string or file name, and updateProfile, which runs an edit on the parsed file and
 * replaces the file whole only when the edit returns true. Reading decodes UTF-8 or Shift-JIS line
 * by line, or UTF-16 with a byte-order mark. Writing uses UTF-8 and refuses values that would
 * break the line structure. A file name that is not valid UTF-8 is stored in readable form under
 * its key, plus a percent-encoded copy in a "<key>Bytes" line just below it.
 */
#include "file_bytes.h"
#include "file_names.h"
#include "profile_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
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
    void pathsStored_data();
    void pathsStored();
    void pathsRead_data();
    void pathsRead();
    void fileIsReplacedWhole();
    void updateIsOneReplace();
    void heldLockIsWrittenPast();
    void writeFailures();
};

void TestProfileFile::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // std::optional tells a missing key (no value) from a key present with an empty value.
    QTest::addColumn<std::optional<QString>>("expected");
    const std::optional<QString> missing;
    const auto value = [](const char* text) { return std::optional<QString>(QString::fromUtf8(text)); };

    QTest::newRow("plain") << QByteArray("[SET]\nM_LEFT=120\n") << "SET"
                           << "M_LEFT" << value("120");
    // Section and key names match without regard to letter case.
    QTest::newRow("names without letter case") << QByteArray("[set1]\nc0=3\n") << "SET1"
                                               << "C0" << value("3");
    QTest::newRow("section of another name") << QByteArray("[SET]\nC0=3\n") << "SET1"
                                             << "C0" << missing;
    QTest::newRow("missing key") << QByteArray("[SET1]\nC1=3\n") << "SET1"
                                 << "C0" << missing;
    QTest::newRow("empty file") << QByteArray() << "SET1"
                                << "C0" << missing;
    // A key above the first section header belongs to no section and never matches.
    QTest::newRow("key before any section") << QByteArray("C0=3\n[SET1]\n") << "SET1"
                                            << "C0" << missing;
    // When a key repeats within its section, the first occurrence wins.
    QTest::newRow("first of duplicate keys") << QByteArray("[SET1]\nC0=3\nC0=4\n") << "SET1"
                                             << "C0" << value("3");
    // Only the first section of a name is searched. A later one of the same name, in any letter
    // case, is ignored even when it holds the key.
    QTest::newRow("first of duplicate sections") << QByteArray("[SET1]\nC1=1\n[SET1]\nC0=4\n") << "SET1"
                                                 << "C0" << missing;
    QTest::newRow("first duplicate section holds it") << QByteArray("[SET1]\nC0=3\n[set1]\nC0=4\n") << "SET1"
                                                      << "C0" << value("3");
    // Blanks and tabs around brackets, names and values are trimmed.
    QTest::newRow("blanks around names and value") << QByteArray("  [ SET1 ]  \n\t C0 \t=  12 \t\n") << "SET1"
                                                   << "C0" << value("12");
    // One matching pair of quotes, double or single, is removed from the value and keeps the
    // blanks inside it. Only the outermost pair goes, and mismatched or lone quotes stay as text.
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
    // A line with no equals sign is skipped, so a later K=2 still counts as the first key.
    QTest::newRow("line without equals sign is no key") << QByteArray("[S]\nK\nK=2\n") << "S"
                                                        << "K" << value("2");
    QTest::newRow("only a line without equals sign") << QByteArray("[S]\nK\n") << "S"
                                                     << "K" << missing;
    // A header without its closing bracket still opens the section.
    QTest::newRow("section without closing bracket") << QByteArray("[S\nK=1\n") << "S"
                                                     << "K" << value("1");
    // CR LF, a lone CR and an unterminated last line each end a line.
    QTest::newRow("crlf and no final break") << QByteArray("[S]\r\nK=7\r\nL=8") << "S"
                                             << "L" << value("8");
    QTest::newRow("lone cr") << QByteArray("[S]\rK=7\r") << "S"
                             << "K" << value("7");
    // A line starting with ';' is a comment, not a key.
    QTest::newRow("comment is not the key") << QByteArray("[S]\n;K=1\nK=2\n") << "S"
                                            << "K" << value("2");
    QTest::newRow("utf-8") << QByteArray("[SET2]\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\n") << "SET2"
                           << "C11" << value("/home/u/動画");
    QTest::newRow("shift-jis") << QByteArray("[SET2]\r\nC11=D:\\") + kShiftJisWord + "\r\n"
                               << "SET2"
                               << "C11" << value("D:\\設定");
    // The encoding is chosen per line, so a Shift-JIS value decodes even below UTF-8 lines.
    QTest::newRow("shift-jis line among utf-8 lines")
        << QByteArray("[SET2]\nA=\xe5\x8b\x95\nC11=") + kShiftJisWord + "\n"
        << "SET2"
        << "C11" << value("設定");
    // The UTF-16 forms are built by hand from the text's code units: FF FE then low byte first, or
    // FE FF then high byte first.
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
    // The explicit length of 15 keeps the embedded NUL bytes, which the plain char pointer
    // constructor would stop at. A file like this yields no value at all.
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
    // The C11 line is 1 MiB of 'a'. At most 2047 characters come back, and the key after the long
    // line still reads whole.
    writeFile(path, "[SET2]\nC11=" + QByteArray(1024 * 1024, 'a') + "\nC12=1\n");
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11")),
             QString(2047, QLatin1Char('a')));
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C12")), QStringLiteral("1"));

    // A character outside the basic plane is not cut in half at the limit.
    writeFile(path, "[S]\nK=" + QByteArray(2046, 'a') + "\xf0\x9f\x8e\xac\n");
    // 2046 units plus the two UTF-16 units of that character make 2048, one over the limit of
    // 2047. So the result stops at 2046 and drops the whole character.
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("S"), QStringLiteral("K")),
             QString(2046, QLatin1Char('a')));

    // A missing file and a folder both give an empty optional, not an empty string.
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

    // A new file uses LF. An existing file's break style, CR LF here, is reused for the lines
    // added to it.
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
    // The replaced line is rewritten as key=value without blanks, keeping the key's spelling from
    // the file. Comments and other lines stay as they were.
    QTest::newRow("value replaced, key keeps its spelling")
        << QByteArray("; mine\r\n[set]\r\n  m_left = 1 \r\nM_TOP=2\r\n") << "SET"
        << "M_LEFT"
        << "300" << QByteArray("; mine\r\n[set]\r\nm_left=300\r\nM_TOP=2\r\n");
    // A new key goes after the last key line of its section, before the section's trailing blank
    // lines.
    QTest::newRow("new key before the blank lines of its section")
        << QByteArray("[SET]\nM_LEFT=1\n\n\n[Other]\nx=y\n") << "SET"
        << "M_TOP"
        << "2" << QByteArray("[SET]\nM_LEFT=1\nM_TOP=2\n\n\n[Other]\nx=y\n");
    QTest::newRow("new key in an empty section") << QByteArray("[SET]\n[Other]\n") << "SET"
                                                 << "M_TOP"
                                                 << "2" << QByteArray("[SET]\nM_TOP=2\n[Other]\n");
    // Only the first of duplicate keys or duplicate sections is changed, matching what value()
    // reads.
    QTest::newRow("first of duplicate keys is written") << QByteArray("[S]\nK=1\nK=2\n") << "S"
                                                        << "K"
                                                        << "3" << QByteArray("[S]\nK=3\nK=2\n");
    QTest::newRow("first of duplicate sections is written") << QByteArray("[S]\nA=1\n[S]\nK=2\n") << "S"
                                                            << "K"
                                                            << "3" << QByteArray("[S]\nA=1\nK=3\n[S]\nK=2\n");
    // Unedited lines keep their bytes: a UTF-8 byte-order mark, Shift-JIS text, a lone CR break
    // and undecodable bytes.
    QTest::newRow("foreign lines keep their bytes")
        << QByteArray("\xef\xbb\xbf;") + kShiftJisWord + "\r\n[SET2]\nC12=0\r[X]\n\x81\xff\n"
        << "SET2"
        << "C12"
        << "1" << QByteArray("\xef\xbb\xbf;") + kShiftJisWord + "\r\n[SET2]\nC12=1\r[X]\n\x81\xff\n";
    // The value is written as UTF-8 even though the line it replaces was Shift-JIS.
    QTest::newRow("value in utf-8") << QByteArray("[SET2]\r\nC11=D:\\") + kShiftJisWord + "\r\n"
                                    << "SET2"
                                    << "C11"
                                    << "/home/u/動画"
                                    << QByteArray("[SET2]\r\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\r\n");
    // Values with blanks at the ends, or that start and end with quotes, are wrapped in double
    // quotes so reading gives them back unchanged.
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
    // Each row also reads its result back, so writing and reading agree.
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
    // Lone surrogates such as these cannot be written as UTF-8, so setValue refuses them.
    QTest::newRow("half a character") << "SET2"
                                      << "C11" << QString(QChar(0xD800));
    QTest::newRow("undecodable byte of a file name") << "SET2"
                                                     << "C11" << QString(QChar(0xDCFF));
    // A ']' in a section or an '=' in a key would read back as another name, so both are refused.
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
    // A refused write returns false and leaves the bytes exactly as they were.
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
    // Writing C12 after C11 checks that C11's quoting survives a second edit of the same file.
    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11"), value));
    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET2"), QStringLiteral("C12"), QStringLiteral("1")));
    QCOMPARE(Platform::readProfileString(path, QStringLiteral("SET2"), QStringLiteral("C11")), value);
}

void TestProfileFile::pathsStored_data()
{
    // The file before, the name's bytes, and the file after the name is set as C11.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("after");
    // A settings file written on Windows, CR LF, with a Shift-JIS value of a foreign key.
    const QByteArray head = "; " + kShiftJisWord + "\r\n[SET2]\r\nC10=" + kShiftJisWord + "\r\n";
    const QByteArray windows = head + "C11=/old\r\nC12=1\r\n";
    const auto written = [&](const QByteArray& lines) { return head + lines + "C12=1\r\n"; };
    const QByteArray replacement("\xef\xbf\xbd"); // U+FFFD in UTF-8

    // Text carries a UTF-8 name: it goes in as it is, with no mark.
    QTest::newRow("utf-8") << windows << QByteArray("/home/u/\xe5\x8b\x95\xe7\x94\xbb")
                           << written("C11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\r\n");
    QTest::newRow("a percent sign in a utf-8 name")
        << windows << QByteArray("/srv/100%") << written("C11=/srv/100%\r\n");
    // Any other name: readable in C11, by its bytes in the mark just below it.
    QTest::newRow("shift-jis bytes") << windows << QByteArray("/srv/\x93\xae\x89\xe6")
                                     << written("C11=/srv/" + replacement.repeated(4) +
                                                "\r\nC11Bytes=/srv/%93%AE%89%E6\r\n");
    QTest::newRow("shift-jis below a utf-8 folder")
        << windows << QByteArray("/srv/\xe5\x8b\x95\xe7\x94\xbb/\x93\xae\x89\xe6")
        << written("C11=/srv/\xe5\x8b\x95\xe7\x94\xbb/" + replacement.repeated(4) +
                   "\r\nC11Bytes=/srv/%E5%8B%95%E7%94%BB/%93%AE%89%E6\r\n");
    QTest::newRow("latin-1") << windows << QByteArray("/srv/caf\xe9")
                             << written("C11=/srv/caf" + replacement + "\r\nC11Bytes=/srv/caf%E9\r\n");
    QTest::newRow("bytes ff fe") << windows << QByteArray("/srv/\xff\xfe")
                                 << written("C11=/srv/" + replacement.repeated(2) + "\r\nC11Bytes=/srv/%FF%FE\r\n");
    // Worked example: "/srv/100%" then byte E9 gives C11 "/srv/100%" plus one U+FFFD. The mark
    // escapes the '%' as %25, giving "/srv/100%25%E9", while an unmarked UTF-8 name keeps its '%'
    // as it is.
    QTest::newRow("a percent sign beside latin-1")
        << windows << QByteArray("/srv/100%\xe9")
        << written("C11=/srv/100%" + replacement + "\r\nC11Bytes=/srv/100%25%E9\r\n");
    // Blanks at the ends are quoted in C11 and become %20 in the mark.
    QTest::newRow("blanks at the ends") << windows << QByteArray(" \x93\xae ")
                                        << written("C11=\" " + replacement.repeated(2) +
                                                   " \"\r\nC11Bytes=%20%93%AE%20\r\n");
    // The line feed cannot stand in a value, so C11 shows it as U+FFFD and the mark holds %0A. The
    // '=' becomes %3D, so no C12 line appears.
    QTest::newRow("a line feed that would add a line")
        << windows << QByteArray("/srv/a\nC12=0")
        << written("C11=/srv/a" + replacement + "C12=0\r\nC11Bytes=/srv/a%0AC12%3D0\r\n");

    // Where the mark goes, and when it goes away.
    QTest::newRow("a new file") << QByteArray() << QByteArray("/srv/\xff")
                                << QByteArray("[SET2]\nC11=/srv/" + replacement + "\nC11Bytes=/srv/%FF\n");
    // The mark goes just below its key, and the file's missing final break stays missing.
    QTest::newRow("a mark below a last line without a break")
        << QByteArray("[SET2]\r\nC11=x") << QByteArray("/srv/\xff")
        << QByteArray("[SET2]\r\nC11=/srv/" + replacement + "\r\nC11Bytes=/srv/%FF");
    // An existing mark line is rewritten where it stands, keeping its spelling, even with other
    // keys between it and C11.
    QTest::newRow("a mark changed where it is")
        << QByteArray("[SET2]\nC11=x\nC12=1\nc11bytes=/a\n") << QByteArray("/srv/\xff")
        << QByteArray("[SET2]\nC11=/srv/" + replacement + "\nC12=1\nc11bytes=/srv/%FF\n");
    // A name that is valid UTF-8 needs no mark, so a mark left from an earlier name is deleted.
    QTest::newRow("a mark left by an earlier name goes")
        << QByteArray("[SET2]\r\nC11=x\r\nC11Bytes=/srv/%FF\r\nC12=1\r\n") << QByteArray("/home/u")
        << QByteArray("[SET2]\r\nC11=/home/u\r\nC12=1\r\n");
    QTest::newRow("a mark that ended the file goes")
        << QByteArray("[SET2]\nC11=x\nC11Bytes=/srv/%FF") << QByteArray("/b") << QByteArray("[SET2]\nC11=/b");
}

void TestProfileFile::pathsStored()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, after);
    // decodeFileName turns the raw bytes into the QString such a file name has. encodeFileName
    // below must give the same bytes back.
    const QString path = Platform::decodeFileName(name);
    const QString section = QStringLiteral("SET2");
    const QString key = QStringLiteral("C11");
    Platform::ProfileText text(before);
    QVERIFY(text.setPath(section, key, path));
    QCOMPARE(text.bytes(), after);
    // The same name back, by its bytes, and the other keys as they were.
    const Platform::ProfileText written(after);
    // path() takes the name from the mark when one applies, so the bytes round-trip even where C11
    // holds U+FFFD.
    QCOMPARE(Platform::encodeFileName(written.path(section, key).value()), name);
    QCOMPARE(written.value(section, QStringLiteral("C12")),
             Platform::ProfileText(before).value(section, QStringLiteral("C12")));
    QCOMPARE(written.value(section, QStringLiteral("C10")),
             Platform::ProfileText(before).value(section, QStringLiteral("C10")));

    // And through the file.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tolvane.ini"));
    // For an empty before, no file is made, so writeProfilePath must create it.
    if (!before.isEmpty())
        writeFile(file, before);
    QVERIFY(Platform::writeProfilePath(file, section, key, path));
    QCOMPARE(readBack(file), after);
    QCOMPARE(Platform::readProfilePath(file, section, key), path);
}

void TestProfileFile::pathsRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<QByteArray>>("name"); // the bytes of the name read, if any
    const std::optional<QByteArray> none;
    const auto name = [](const char* bytes) { return std::optional<QByteArray>(QByteArray(bytes)); };

    // Written on Windows: a Shift-JIS line reads as the text it holds, and names the folder of
    // that text (in UTF-8, as names are here).
    QTest::newRow("shift-jis, crlf") << QByteArray(
                                            "[SET2]\r\nC11=/home/u/\x95\xdb\x91\xb6\x90\xe6/\x93\xae\x89\xe6\r\n")
                                     << name("/home/u/\xe4\xbf\x9d\xe5\xad\x98\xe5\x85\x88/\xe5\x8b\x95\xe7\x94\xbb");
    // Those second bytes must be decoded as part of their characters, not taken as separators.
    // Only the lone backslashes stay as backslashes.
    QTest::newRow("shift-jis whose second bytes are backslashes")
        << QByteArray("[SET2]\r\nC11=D:\\\x83\x5c\x83\x74\x83\x67\\\x95\x5c\r\n")
        << name("D:\\\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\\\xe8\xa1\xa8");
    QTest::newRow("shift-jis among utf-8 lines")
        << QByteArray("; \xe8\xa8\xad\xe5\xae\x9a\n[SET2]\nC10=\xe5\x8b\x95\nC11=/srv/\x93\xae\x89\xe6\n")
        << name("/srv/\xe5\x8b\x95\xe7\x94\xbb");
    // Detection is per line: a UTF-8 value stays UTF-8 among Shift-JIS lines.
    QTest::newRow("utf-8 among shift-jis lines")
        << QByteArray("; \x90\xdd\x92\xe8\r\n[SET2]\r\nC10=\x93\xae\r\nC11=/srv/\xe5\x8b\x95\xe7\x94\xbb\r\n")
        << name("/srv/\xe5\x8b\x95\xe7\x94\xbb");
    QTest::newRow("an NEC-selected shift-jis code")
        << QByteArray("[SET2]\nC11=/srv/\xed\x40\n") << name("/srv/\xe7\xba\x8a");
    // A value that decodes as neither encoding gives no path at all.
    QTest::newRow("neither utf-8 nor shift-jis") << QByteArray("[SET2]\nC11=/srv/\xff\n") << none;

    // A marked name.
    QTest::newRow("marked") << QByteArray("[SET2]\nC11=/srv/\xef\xbf\xbd\xef\xbf\xbd\nC11Bytes=/srv/%FF%FE\n")
                            << name("/srv/\xff\xfe");
    // The mark is found regardless of case, blanks, quotes and keys between. Its percent escapes
    // accept lowercase hex as well, so %2f and %2F both give '/'.
    QTest::newRow("marked, another spelling")
        << QByteArray("[set2]\r\nc11 = \"/srv/\xef\xbf\xbd\"\r\nC12=1\r\nc11bytes = '%2fsrv%2F%ff'\r\n")
        << name("/srv/\xff");
    QTest::newRow("marked, among shift-jis lines")
        << QByteArray("; \x90\xdd\x92\xe8\r\n[SET2]\r\nC11=/srv/\xef\xbf\xbd\r\nC11Bytes=/srv/%FF\r\n")
        << name("/srv/\xff");
    // A key changed since the mark was written wins over it.
    QTest::newRow("key changed by hand") << QByteArray("[SET2]\nC11=/home/u/\xe6\x89\x8b\nC11Bytes=/srv/%FF\n")
                                         << name("/home/u/\xe6\x89\x8b");
    QTest::newRow("key written again on Windows")
        << QByteArray("[SET2]\r\nC11=/home/u/\x8e\xe8\x82\xc5\r\nC11Bytes=/srv/%FF\r\n")
        << name("/home/u/\xe6\x89\x8b\xe3\x81\xa7");
    // The mark is used only while C11 equals the readable form of its bytes. "/srv/%FF" reads as
    // one U+FFFD, but C11 has two, so C11 wins.
    QTest::newRow("key the readable form of another name")
        << QByteArray("[SET2]\nC11=/srv/\xef\xbf\xbd\xef\xbf\xbd\nC11Bytes=/srv/%FF\n")
        << name("/srv/\xef\xbf\xbd\xef\xbf\xbd");
    // A mark holding raw non-ASCII bytes, an empty mark, or a mark in another section is ignored,
    // and C11 is read as it stands.
    QTest::newRow("a mark that is not ascii")
        << QByteArray("[SET2]\nC11=/srv/\xef\xbf\xbd\nC11Bytes=/srv/\xff\n") << name("/srv/\xef\xbf\xbd");
    QTest::newRow("an empty mark") << QByteArray("[SET2]\nC11=/x\nC11Bytes=\n") << name("/x");
    QTest::newRow("a mark in another section")
        << QByteArray("[SET2]\nC11=/srv/\xef\xbf\xbd\n[X]\nC11Bytes=/srv/%FF\n") << name("/srv/\xef\xbf\xbd");
    // Without its key, a mark gives nothing.
    QTest::newRow("a mark without its key") << QByteArray("[SET2]\nC11Bytes=/srv/%FF\n") << none;
}

void TestProfileFile::pathsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<QByteArray>, name);
    const std::optional<QString> path = Platform::ProfileText(file).path(QStringLiteral("SET2"), QStringLiteral("C11"));
    QCOMPARE(path.has_value(), name.has_value());
    if (name)
        QCOMPARE(Platform::encodeFileName(*path), *name);
}

void TestProfileFile::fileIsReplacedWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    writeFile(path, "[SET]\nM_LEFT=1\n");
    // The mode is set to 0640 so the test can check that the new file gets it too.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    struct stat before;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &before) == 0);

    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET"), QStringLiteral("M_LEFT"), QStringLiteral("2")));
    QCOMPARE(readBack(path), QByteArray("[SET]\nM_LEFT=2\n"));
    struct stat after;
    QVERIFY(::stat(QFile::encodeName(path).constData(), &after) == 0);
    QVERIFY(after.st_ino != before.st_ino); // a new file took the old one's name
    QCOMPARE(after.st_mode & 07777, 0640u);
    // Only the settings file remains: no temporary file is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tolvane.ini")});

    // Through a link, the file it points to is replaced and the link stays.
    const QString target = dir.filePath(QStringLiteral("real.ini"));
    const QString link = dir.filePath(QStringLiteral("link.ini"));
    writeFile(target, "[S]\nK=1\n");
    // Writing through a symbolic link replaces the file it points to and keeps the link itself.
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

void TestProfileFile::updateIsOneReplace()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    const QByteArray before("; " + kShiftJisWord + "\r\n[SET]\r\nM_LEFT=1\r\n[X]\r\nK=\x81\xff\r\n");
    writeFile(path, before);

    // Every change of the edit lands in one new file; what it does not touch keeps its bytes.
    QList<QByteArray> seen; // the file as each edit found it
    // The edit runs once on the file as read; seen records the bytes it was given.
    QVERIFY(Platform::updateProfile(path, [&](Platform::ProfileText& text) {
        seen << text.bytes();
        // The && stops at the first refusal. setPath adds a new SET2 section at the end of the
        // file, using the file's CR LF breaks.
        return text.setValue(QStringLiteral("SET"), QStringLiteral("M_LEFT"), QStringLiteral("5")) &&
               text.setValue(QStringLiteral("SET"), QStringLiteral("M_TOP"), QStringLiteral("6")) &&
               text.setPath(QStringLiteral("SET2"), QStringLiteral("C11"), Platform::decodeFileName("/srv/\xff"));
    }));
    QCOMPARE(seen, QList<QByteArray>{before});
    const QByteArray after("; " + kShiftJisWord +
                           "\r\n[SET]\r\nM_LEFT=5\r\nM_TOP=6\r\n[X]\r\nK=\x81\xff\r\n"
                           "[SET2]\r\nC11=/srv/\xef\xbf\xbd\r\nC11Bytes=/srv/%FF\r\n");
    QCOMPARE(readBack(path), after);

    // An edit that refuses, after changing keys, leaves the file as it was: nothing is written.
    QVERIFY(!Platform::updateProfile(path, [](Platform::ProfileText& text) {
        text.setValue(QStringLiteral("SET"), QStringLiteral("M_LEFT"), QStringLiteral("7"));
        return text.setValue(QStringLiteral("SET"), QStringLiteral("M_TOP"), QStringLiteral("a\nb"));
    }));
    QCOMPARE(readBack(path), after);
    // Neither a work file nor the lock is left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Tolvane.ini")});
}

void TestProfileFile::heldLockIsWrittenPast()
{
    // Another writer holds the lock and never lets it go (it hangs): once the wait is over the
    // settings are written anyway, and its lock is left to it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tolvane.ini"));
    writeFile(path, "[SET]\nM_LEFT=1\n");
    QLockFile other(path + QStringLiteral(".lock"));
    // tryLock(0) takes the lock at once, without waiting. The write below must still succeed and
    // leave the held lock file in place.
    QVERIFY(other.tryLock(0));
    QVERIFY(Platform::writeProfileString(path, QStringLiteral("SET"), QStringLiteral("M_LEFT"), QStringLiteral("2")));
    QCOMPARE(readBack(path), QByteArray("[SET]\nM_LEFT=2\n"));
    QVERIFY(other.isLocked());
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
}

void TestProfileFile::writeFailures()
{
    QTemporaryDir dir;
    // A folder in the file's place: nothing is written and the folder stays as it was.
    const QString folder = dir.filePath(QStringLiteral("Tolvane.ini"));
    QVERIFY(QDir().mkdir(folder));
    writeFile(folder + QStringLiteral("/inside.txt"), "keep");
    // A directory stands where the file should be, so the write fails and the directory's content
    // is unchanged.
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
    // So does a path that no name can be.
    Platform::ProfileText text(QByteArrayLiteral("[S]\nK=1\n"));
    // A NUL or a lone high surrogate has no file-name bytes, so setPath refuses both and the text
    // is unchanged.
    QVERIFY(!text.setPath(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a") + QChar(0)));
    QVERIFY(!text.setPath(QStringLiteral("S"), QStringLiteral("K"), QString(QChar(0xD800))));
    QCOMPARE(text.bytes(), QByteArray("[S]\nK=1\n"));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "test_profile_file.moc"
