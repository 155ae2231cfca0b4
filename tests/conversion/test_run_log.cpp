/*
 * Checks RunLog, which writes a plain text record of a conversion run into one log file, and
 * shellQuoted, which turns an argument list into a single shell command line. The log is driven in
 * order: begin, then for each item passStarted with passEnded or passCancelled, or
 * itemNotConverted, then runStopped and end. After each call the file's whole bytes are compared,
 * so every entry must reach the file at once. Names pass through Platform's decodeFileName and
 * encodeFileName, and their undecodable bytes must come out unchanged. An unwritable log makes
 * begin return false while every later call still returns quietly.
 */
#include "run_log.h"

#include "encoder_output.h"
#include "file_names.h"
#include "files.h"
#include "text_file.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Reads a whole file; when the read gives nothing the result is an empty array, so a missing log
// fails the comparison instead of crashing.
QByteArray fileBytes(const QString& path)
{
    const auto bytes = Platform::readFileBytes(path);
    return bytes ? *bytes : QByteArray();
}

// Loads saved encoder stderr text from the fixture folder named by KAVETTA_ENCODER_STDERR, as the
// name plus .txt.
QByteArray fixture(const char* name)
{
    return fileBytes(QStringLiteral(KAVETTA_ENCODER_STDERR "/") + QLatin1String(name) + QStringLiteral(".txt"));
}

// Builds a QStringList from UTF-8 literals, so the Japanese rows read as written.
QStringList utf8(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

class TestRunLog : public QObject
{
    Q_OBJECT
private slots:
    void shellQuoting_data();
    void shellQuoting();
    void logTellsTheRunAsItGoes();
    void namesOfAnyBytesComeBackAsTheyWere();
    void inTheCacheFolder();
    void unwritableLogStopsNothing();
};

void TestRunLog::shellQuoting_data()
{
    // Each row gives an argument vector and the one line shellQuoted must make of it.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    // Words of only plain characters stay bare and are joined by single blanks.
    QTest::newRow("plain words") << utf8({"/usr/bin/ffmpeg", "-i", "/home/u/clip.mp4", "-b", "768k", "-s", "320x240"})
                                 << "/usr/bin/ffmpeg -i /home/u/clip.mp4 -b 768k -s 320x240";
    QTest::newRow("blanks") << utf8({"/home/u/my clips/a  b.avi"}) << "'/home/u/my clips/a  b.avi'";
    // A single quote cannot appear inside single quotes, so the quote is closed, an escaped quote
    // added and the quote reopened: it's becomes 'it'\''s.
    QTest::newRow("quotes") << utf8({"it's \"quoted\""}) << "'it'\\''s \"quoted\"'";
    // An empty argument still needs a pair of quotes, or the shell would drop it.
    QTest::newRow("empty") << utf8({"-i", ""}) << "-i ''";
    // Characters the shell would expand, split on or take as a comment get the whole word
    // single-quoted, even a lone backslash.
    QTest::newRow("shell's own characters") << utf8({"$(touch x)", "`id`", "a;b", "*", "~", "#x", "a=b", "\\"})
                                            << "'$(touch x)' '`id`' 'a;b' '*' '~' '#x' 'a=b' '\\'";
    QTest::newRow("japanese") << utf8({"/動画/旅行.avi"}) << QString::fromUtf8("'/動画/旅行.avi'");
    // Each byte that is not UTF-8 decodes to its own lone char, as the expected line spells out;
    // the line keeps them, so encoding gives the bytes back.
    QTest::newRow("bytes of a name") << QStringList{Platform::decodeFileName("/v/\x93\xae\x89\xe6 1.avi")}
                                     << QStringLiteral("'/v/") + QChar(0xDC93) + QChar(0xDCAE) + QChar(0xDC89) +
                                            QChar(0xDCE6) + QStringLiteral(" 1.avi'");
    // A line feed cannot stay inside a single line, so the argument switches to bash's $'...'
    // form, where \n stands for it.
    QTest::newRow("line feed") << utf8({"a\nb"}) << "$'a\\nb'";
    // Inside $'...' a quote and a backslash get a backslash, a tab becomes \t and a raw byte
    // becomes \x with its hex digits.
    QTest::newRow("line feed, quote, backslash and a byte")
        << QStringList{Platform::decodeFileName("it's\t\\\n\xff")} << "$'it\\'s\\t\\\\\\n\\xff'";
}

// Each line is what it should be, and a shell given it (as its bytes) gets back the very same
// argument vector.
void TestRunLog::shellQuoting()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QCOMPARE(shellQuoted(arguments), line);

    // Then a bash script runs printf '%s\0' on the quoted line, printing each argument the shell
    // parsed followed by a NUL byte.
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("echo.sh"));
    // The line is turned into bytes the way file names are, so undecodable chars give back their
    // original bytes.
    const auto lineBytes = Platform::encodeFileName(shellQuoted(arguments));
    QVERIFY(lineBytes);
    QVERIFY(Platform::replaceFileContents(script, "printf '%s\\0' " + *lineBytes + "\n"));
    QProcess shell;
    shell.start(QStringLiteral("/bin/bash"), {script});
    QVERIFY(shell.waitForFinished());
    QByteArray expected;
    // Expected is every original argument, encoded the same way and ended by NUL; any wrong
    // splitting or escaping shows as a mismatch.
    for (const QString& argument : arguments)
        expected += *Platform::encodeFileName(argument) + '\0';
    QCOMPARE(shell.readAllStandardOutput(), expected);
}

// The log's whole text for a run, checked after every entry: what has happened is in the file
// before the next step, so a program killed at any point leaves it.
void TestRunLog::logTellsTheRunAsItGoes()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("cache/kavetta"));
    // Given a folder, the log file sits directly in it; the folder need not exist yet when the log
    // is built.
    RunLog log(folder);
    QCOMPARE(log.path(), folder + QStringLiteral("/kavetta-run.log"));
    QVERIFY(Platform::createFolders(folder));
    // Old content stands for a previous run's log, which begin must replace rather than append to.
    QVERIFY(Platform::replaceFileContents(log.path(), "the last run\n"));

    QVERIFY(log.begin(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9))));
    QByteArray expected = QString::fromUtf8("Kavetta の実行 2024-05-06 07:08:09\n").toUtf8();
    QCOMPARE(fileBytes(log.path()), expected);

    // file and pass are printed as given, so file 2, pass 1 of passCount 2 reads ファイル 2 パス 1/2.
    RunLog::Pass pass;
    pass.file = 2;
    pass.pass = 1;
    pass.passCount = 2;
    pass.input = QStringLiteral("/home/u/damaged.mp4");
    pass.output = QStringLiteral("/home/u/out/damaged.mp4");
    pass.program = QStringLiteral("/usr/bin/ffmpeg");
    pass.arguments = utf8({"-i", "/home/u/damaged.mp4", "-y", "-pass", "1", "/home/u/out/damaged.mp4"});
    log.passStarted(pass);
    // Each pass opens with a blank line, then input, output and the program with its arguments
    // joined by shellQuoted.
    expected += QString::fromUtf8("\n"
                                  "ファイル 2 パス 1/2\n"
                                  "入力: /home/u/damaged.mp4\n"
                                  "出力: /home/u/out/damaged.mp4\n"
                                  "コマンド: /usr/bin/ffmpeg -i /home/u/damaged.mp4 -y -pass 1 "
                                  "/home/u/out/damaged.mp4\n")
                    .toUtf8();
    QCOMPARE(fileBytes(log.path()), expected);

    // The encoder's words as they were, after its header: banner and input lines alike; a
    // bounded keeper says how many lines it left out.
    EncoderOutput output(2, 2, 2000);
    output.append(fixture("damaged_input"));
    // A progress line ends in a carriage return, and it does not appear in the expected log.
    output.append("frame=    1 fps=0.0 q=4.7 size=       0kB time=00:00:00.04 bitrate=   8.2kbits/s speed=7.43x    \r");
    output.finish();
    // An Exited status with code 1 prints as 終了コード 1; the kept encoder lines follow, each indented
    // by "  | ".
    log.passEnded({Platform::ExitStatus::Kind::Exited, 1}, output);
    expected += QString::fromUtf8("終了: 終了コード 1\n"
                                  "エンコーダーの出力:\n"
                                  "  | ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers\n"
                                  "  |   built with gcc 12 (Debian 12.2.0-14+deb12u1)\n"
                                  "  | …（%1 行省略）…\n"
                                  "  | [mov,mp4,m4a,3gp,3g2,mj2 @ 0x5579c48fe9c0] moov atom not found\n"
                                  "  | damaged.mp4: Invalid data found when processing input\n")
                    .arg(output.linesLeftOut())
                    .toUtf8();
    // Guards that the elision line is really exercised: with nothing left out its expected text
    // would be wrong.
    QVERIFY(output.linesLeftOut() > 0);
    QCOMPARE(fileBytes(log.path()), expected);

    // An item refused before any pass says so, with why.
    log.itemNotConverted(3, QStringLiteral("/home/u/pipe.avi"), QString::fromUtf8("通常のファイルではありません"));
    // A refused item has no pass number, output or command, only its input and the reason.
    expected += QString::fromUtf8("\n"
                                  "ファイル 3\n"
                                  "入力: /home/u/pipe.avi\n"
                                  "変換しません: 通常のファイルではありません\n")
                    .toUtf8();
    QCOMPARE(fileBytes(log.path()), expected);

    // The same Pass is reused with pass 2 only, so its arguments still read -pass 1.
    pass.pass = 2;
    log.passStarted(pass);
    // A cancelled pass writes its notice in place of an exit status and encoder output.
    log.passCancelled();
    // runStopped prints the signal number it is given; SIGTERM is 15 on Linux.
    log.runStopped(SIGTERM);
    log.end(QDateTime(QDate(2024, 5, 6), QTime(7, 9, 0)));
    expected += QString::fromUtf8("\n"
                                  "ファイル 2 パス 2/2\n"
                                  "入力: /home/u/damaged.mp4\n"
                                  "出力: /home/u/out/damaged.mp4\n"
                                  "コマンド: /usr/bin/ffmpeg -i /home/u/damaged.mp4 -y -pass 1 "
                                  "/home/u/out/damaged.mp4\n"
                                  "キャンセルされました\n"
                                  "\n"
                                  "シグナル 15 を受けて実行を止めました\n"
                                  "\n"
                                  "終了 2024-05-06 07:09:00\n")
                    .toUtf8();
    QCOMPARE(fileBytes(log.path()), expected);

    // The next run starts afresh.
    QVERIFY(log.begin(QDateTime(QDate(2024, 5, 7), QTime(0, 0, 0))));
    // begin replaces the whole previous log, leaving only the new header.
    QCOMPARE(fileBytes(log.path()), QString::fromUtf8("Kavetta の実行 2024-05-07 00:00:00\n").toUtf8());
}

// Names and the encoder's lines that are not UTF-8 are written as the very bytes they were.
void TestRunLog::namesOfAnyBytesComeBackAsTheyWere()
{
    QTemporaryDir dir;
    RunLog log(dir.path());
    QVERIFY(log.begin(QDateTime(QDate(2024, 1, 1), QTime(0, 0))));
    // A name with bytes that are not UTF-8, carried as a QString through decodeFileName.
    const QString input = Platform::decodeFileName("/v/\x93\xae\x89\xe6.mp4");
    // Pass is filled by aggregate initialization here, so the values follow the order its fields
    // are declared in.
    log.passStarted(
        {1, 1, 1, input, QStringLiteral("/o/x.mp4"), QStringLiteral("/usr/bin/ffmpeg"), {QStringLiteral("-i"), input}});
    EncoderOutput output;
    output.append(fixture("shift_jis_name"));
    output.finish();
    log.passEnded({Platform::ExitStatus::Kind::Exited, 1}, output);
    const QByteArray bytes = fileBytes(log.path());
    // Each check looks for raw bytes in the file: the input line, the quoted command and the
    // encoder's line, none replaced or re-encoded.
    QVERIFY(bytes.contains("\xe5\x85\xa5\xe5\x8a\x9b: /v/\x93\xae\x89\xe6.mp4\n")); // 入力:
    QVERIFY(bytes.contains(" -i '/v/\x93\xae\x89\xe6.mp4'\n"));
    QVERIFY(bytes.contains("  | \x93\xae\x89\xe6.mp4: Invalid data found when processing input\n"));
}

void TestRunLog::inTheCacheFolder()
{
    QTemporaryDir dir;
    // The variable is restored right after construction, so the path must be fixed when RunLog is
    // built, not at begin.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path()));
    RunLog log;
    qputenv("XDG_CACHE_HOME", saved);
    // Without a folder argument the log goes into kavetta under the cache home.
    QCOMPARE(log.path(), dir.path() + QStringLiteral("/kavetta/kavetta-run.log"));
    QVERIFY(log.begin(QDateTime::currentDateTime())); // the folder is made
    QVERIFY(Platform::fileExists(log.path()));
}

void TestRunLog::unwritableLogStopsNothing()
{
    QTemporaryDir dir;
    // A regular file stands where the log's folder would have to be made, so neither folder nor
    // log can be created.
    const QString file = dir.filePath(QStringLiteral("a file"));
    QVERIFY(Platform::replaceFileContents(file, "x"));
    RunLog log(file + QStringLiteral("/kavetta"));
    QVERIFY(!log.begin(QDateTime::currentDateTime()));
    // Every later call must still return quietly, even with an empty Pass and EncoderOutput.
    log.passStarted({});
    log.passEnded({}, EncoderOutput());
    log.runStopped(SIGINT);
    QVERIFY(!Platform::fileExists(log.path()));
    // Nothing was made, and the file in the way keeps its single byte.
    QCOMPARE(fileBytes(file), QByteArray("x"));
}

QTEST_GUILESS_MAIN(TestRunLog)
#include "test_run_log.moc"
