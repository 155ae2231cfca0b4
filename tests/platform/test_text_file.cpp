/*
 * Table-driven tests of Platform's text helpers. decodeText must turn ASCII, UTF-8 with or without
 * a byte-order mark, Shift-JIS, and UTF-16 of either byte order into the same QString. splitLines
 * must treat CR LF, lone CR and lone LF each as one break. readFileBytes must give nothing for a
 * missing path or a folder, and the exact bytes of a file otherwise.
 */
#include "text_file.h"

#include <QTemporaryDir>
#include <QtTest>

class TestTextFile : public QObject
{
    Q_OBJECT
private slots:
    void decoding_data();
    void decoding();
    void lines_data();
    void lines();
    void unreadableFiles();
};

void TestTextFile::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString japanese = QString::fromUtf8("動画,ﾌﾚｰﾑ");
    QTest::newRow("ascii") << QByteArray("mp4,640x480") << QStringLiteral("mp4,640x480");
    QTest::newRow("utf-8") << japanese.toUtf8() << japanese;
    QTest::newRow("utf-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF") + japanese.toUtf8() << japanese;
    // The same text as written on Windows, in Shift-JIS: 動画 in double bytes, ﾌﾚｰﾑ in single bytes.
    QTest::newRow("shift-jis") << QByteArray("\x93\xae\x89\xe6,\xcc\xda\xb0\xd1") << japanese;
    QTest::newRow("empty") << QByteArray() << QString();
    // As an editor's "Unicode" and "Unicode big endian" choices save it.
    QByteArray little("\xFF\xFE");
    QByteArray big("\xFE\xFF");
    for (const QChar c : japanese) {
        // Each QChar is one UTF-16 unit, split into its low and high byte: a unit 0x1234 becomes
        // 34 12 in the little-endian copy and 12 34 in the big-endian one.
        little.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        big.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("utf-16 little endian") << little << japanese;
    QTest::newRow("utf-16 big endian") << big << japanese;
    // A mark with no units after it must decode to empty text, not to a stray mark character.
    QTest::newRow("utf-16 mark alone") << QByteArray("\xFF\xFE") << QString();
}

void TestTextFile::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(Platform::decodeText(bytes), expected);
}

void TestTextFile::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("crlf") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("lone cr") << "a\rb" << QStringList{"a", "b"};
    QTest::newRow("lone lf") << "a\nb" << QStringList{"a", "b"};
    // A trailing break ends the last line instead of starting an empty one, while the next row
    // shows that a second break still yields a blank line.
    QTest::newRow("final break is not a line") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("blank line kept") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("blank last line kept") << "a\r\n\r\n" << QStringList{"a", ""};
    // LF followed by CR is not folded into one break the way CR LF is, so a blank line appears
    // between them.
    QTest::newRow("lf cr is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << "\n" << QStringList{""};
    // No text gives no lines, unlike a lone break, which gives one empty line.
    QTest::newRow("empty") << "" << QStringList{};
}

void TestTextFile::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Platform::splitLines(text), expected);
}

void TestTextFile::unreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(!Platform::readFileBytes(dir.filePath(QStringLiteral("missing.txt"))));
    QVERIFY(!Platform::readFileBytes(dir.path())); // a folder is not a file

    QFile file(dir.filePath(QStringLiteral("binary.bin")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The length is given explicitly because the bytes begin with a NUL, which would end a plain C
    // string.
    const QByteArray binary("\x00\xff\xfe\x81\x00\r\n\x7f", 8);
    file.write(binary);
    file.close();
    // The result tests false on failure and dereferences to the file's bytes, unchanged, on
    // success.
    const auto bytes = Platform::readFileBytes(file.fileName());
    QVERIFY(bytes);
    QCOMPARE(*bytes, binary);
    QCOMPARE(Platform::splitLines(Platform::decodeText(*bytes)).size(), 2); // decodes without failing
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_text_file.moc"
