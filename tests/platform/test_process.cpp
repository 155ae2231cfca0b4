/*
 * Checks the Platform process layer: starting a program with an argument list, waiting with a
 * timeout, opening a process by its id, terminating it, closing handles and starting detached.
 * Most tests follow the same order: start, wait until Ended, then closeProcess. After closeProcess
 * the handle is invalid and any wait on it reports Failed. A failed start gives an invalid handle
 * on which wait, terminate and close still behave predictably. A separate starter program, named
 * by the KAVETTA_PROCESS_STARTER macro, checks that a child ends when its parent ends.
 */
#include "process.h"
#include "process_probes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/wait.h>

class TestProcess : public QObject
{
    Q_OBJECT
private slots:
    void argumentsArriveWhole();
    void waitTellsTimeOutFromEnd();
    void terminateByProcessId();
    void startFailures_data();
    void startFailures();
    void findsTheEncoderBesideTheProgramFirst();
    void detachedStartLeavesNoZombie();
    void exitStatusIsKept_data();
    void exitStatusIsKept();
    void endedProcessIsNotTerminated();
    void childDiesWithTheProgram_data();
    void childDiesWithTheProgram();
    void detachedStartInAWorkingFolder();
};

// Each argument reaches the child as it is: no shell splits, expands or runs anything.
void TestProcess::argumentsArriveWhole()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("args"));
    // The script writes each of its arguments followed by a NUL byte to a file named after itself
    // plus ".out", so spaces, quotes and line breaks stay separable. It appends "tty" only if
    // standard input is a terminal, which would make the comparison below fail.
    writeScript(script,
                "for a; do printf '%s\\0' \"$a\"; done > \"$0.out\"\n[ -t 0 ] && echo tty >> \"$0.out\"\nexit 0\n");
    // Covers spaces and quotes, both forms of command substitution, a line break, an empty
    // argument and non-ASCII text. If any of them reached a shell, the "injected" file would
    // appear.
    const QStringList arguments{QStringLiteral("-i"),
                                QStringLiteral("/home/u/my clips/\"quoted\" name.avi"),
                                QStringLiteral("$(touch %1/injected)").arg(dir.path()),
                                QStringLiteral("`touch %1/injected`; rm -rf x").arg(dir.path()),
                                QStringLiteral("line\nbreak"),
                                QString(),
                                QString::fromUtf8("/動画/旅行.avi")};
    auto process = Platform::startProcess(script, arguments);
    QVERIFY(process.valid());
    QCOMPARE(Platform::waitForProcess(process, 10000), Platform::WaitResult::Ended);
    Platform::closeProcess(process);

    QFile out(script + QStringLiteral(".out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QByteArray expected;
    // The expected bytes mirror the script's output: the UTF-8 of each argument plus a NUL, so the
    // empty argument shows as a lone NUL.
    for (const QString& argument : arguments)
        expected += argument.toUtf8() + '\0';
    QCOMPARE(out.readAll(), expected); // and standard input was no terminal
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("injected"))));
}

void TestProcess::waitTellsTimeOutFromEnd()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("slow"));
    // Ends once the test lets it: when the file "go" appears.
    writeScript(script, "while [ ! -e \"$0.go\" ]; do sleep 0.01; done\nexit 3\n");
    auto process = Platform::startProcess(script, {});
    QVERIFY(process.valid());
    QVERIFY(process.processId > 0);
    // While the script polls for its go file, a 60 ms wait must time out. A zero timeout must only
    // poll without blocking and also report TimedOut.
    QCOMPARE(Platform::waitForProcess(process, 60), Platform::WaitResult::TimedOut);
    QCOMPARE(Platform::waitForProcess(process, 0), Platform::WaitResult::TimedOut);

    QFile go(script + QStringLiteral(".go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QCOMPARE(Platform::waitForProcess(process, 10000), Platform::WaitResult::Ended);
    // Asked again after the end, the answer stays the same; the exit code does not matter.
    QCOMPARE(Platform::waitForProcess(process, 60), Platform::WaitResult::Ended);
    Platform::closeProcess(process);
    QVERIFY(!process.valid());
    // After closeProcess the handle is invalid, so waiting reports Failed rather than the earlier
    // Ended.
    QCOMPARE(Platform::waitForProcess(process, 60), Platform::WaitResult::Failed);
    // The ended child must have been reaped: its id no longer appears among this process's
    // children.
    QVERIFY(!childrenOfThisProcess().contains(QString::number(process.processId)));
}

void TestProcess::terminateByProcessId()
{
    auto process = Platform::startProcess(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    QVERIFY(process.valid());
    QCOMPARE(Platform::waitForProcess(process, 60), Platform::WaitResult::TimedOut);

    // The cancel knows only the id, as the progress window does.
    auto byId = Platform::openProcess(process.processId);
    QVERIFY(byId.valid());
    QVERIFY(Platform::terminateProcess(byId));
    Platform::closeProcess(byId);
    QCOMPARE(Platform::waitForProcess(process, 10000), Platform::WaitResult::Ended);
    // Once ended and reaped, the old handle can no longer signal anything (no id reuse).
    QVERIFY(!Platform::terminateProcess(process));
    Platform::closeProcess(process);

    // Zero and negative ids are rejected. Passed to kill() they would name a process group or all
    // processes rather than one process.
    QVERIFY(!Platform::openProcess(0).valid());
    QVERIFY(!Platform::openProcess(-1).valid());
}

void TestProcess::startFailures_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("missing program") << QByteArray("missing");
    QTest::newRow("not executable") << QByteArray("plain");
    QTest::newRow("a folder") << QByteArray("folder");
}

void TestProcess::startFailures()
{
    QFETCH(QByteArray, kind);
    QTemporaryDir dir;
    // Each case is named ffmpeg: a missing file, a file without the execute bit, or a directory.
    QString program = dir.filePath(QStringLiteral("ffmpeg"));
    if (kind == "plain") {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has a shebang but no execute permission, so only the permission stops the
        // start.
        file.write("#!/bin/sh\n");
    } else if (kind == "folder") {
        program = dir.path();
    }
    auto process = Platform::startProcess(program, {QStringLiteral("-i"), QStringLiteral("x")});
    QVERIFY(!process.valid());
    QCOMPARE(Platform::waitForProcess(process, 60), Platform::WaitResult::Failed);
    QVERIFY(!Platform::terminateProcess(process));
    Platform::closeProcess(process); // harmless
    // startDetached reports the same failures at once, as a false result.
    QVERIFY(!Platform::startDetached(program, {}));
}

void TestProcess::findsTheEncoderBesideTheProgramFirst()
{
    QTemporaryDir programFolder;
    QTemporaryDir pathFolder;
    QTemporaryDir emptyFolder;
    const QString name = Platform::encoderProgramName();
    QCOMPARE(name, QStringLiteral("ffmpeg"));
    // At first only pathFolder holds the program, and emptyFolder comes first in PATH, so the
    // search must go past a PATH entry that lacks it.
    writeScript(pathFolder.filePath(name), "exit 0\n");

    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyFolder.path() + QLatin1Char(':') + pathFolder.path()));
    // programFolder has no copy yet, so the one found through PATH is returned.
    QCOMPARE(Platform::findProgram(name, programFolder.path()), pathFolder.filePath(name));
    writeScript(programFolder.filePath(name), "exit 0\n");
    // Once a copy exists in programFolder, it is preferred to the one in PATH.
    QCOMPARE(Platform::findProgram(name, programFolder.path()), programFolder.filePath(name));

    // Found nowhere: the run learns it from an empty answer.
    qputenv("PATH", QFile::encodeName(emptyFolder.path()));
    QCOMPARE(Platform::findProgram(name, emptyFolder.path()), QString());
    qputenv("PATH", savedPath);
}

void TestProcess::detachedStartLeavesNoZombie()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("done"));
    const QStringList before = childrenOfThisProcess();
    // The marker path is passed as $0 of the sh -c script, so the script text needs no quoting of
    // the path.
    QVERIFY(Platform::startDetached(QStringLiteral("/bin/sh"),
                                    {QStringLiteral("-c"), QStringLiteral("sleep 0.1; touch \"$0\""), marker}));
    QTRY_VERIFY(QFile::exists(marker));
    // A detached start must not leave an unreaped child of this process. QTRY_COMPARE retries
    // until the children match the list taken before.
    QTRY_COMPARE(childrenOfThisProcess(), before);
}

void TestProcess::exitStatusIsKept_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("success") << "exit 0" << int(Platform::ExitStatus::Kind::Exited) << 0;
    QTest::newRow("failure") << "exit 3" << int(Platform::ExitStatus::Kind::Exited) << 3;
    // The shell sends SIGTERM to itself, so the kind is Signalled and code holds the signal number
    // instead of an exit code.
    QTest::newRow("signal") << "kill -TERM $$" << int(Platform::ExitStatus::Kind::Signalled) << int(SIGTERM);
}

void TestProcess::exitStatusIsKept()
{
    QFETCH(QString, script);
    QFETCH(int, kind);
    QFETCH(int, code);
    auto process = Platform::startProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(process.valid());
    QCOMPARE(Platform::waitForProcess(process, 10000), Platform::WaitResult::Ended);
    QCOMPARE(int(process.exit.kind), kind);
    QCOMPARE(process.exit.code, code);
    // succeeded() is true only for a normal exit with code 0. Any signal counts as failure.
    QCOMPARE(process.exit.succeeded(), code == 0 && kind == int(Platform::ExitStatus::Kind::Exited));
    Platform::closeProcess(process);
}

// A child that has finished cannot be cancelled any more, even before it is reaped; the
// handle opened by id leaves the exit status to the owner's wait.
void TestProcess::endedProcessIsNotTerminated()
{
    auto process = Platform::startProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")});
    QVERIFY(process.valid());
    auto byId = Platform::openProcess(process.processId);
    QVERIFY(byId.valid());
    // The by-id handle sees the end without taking the status. The owner's wait below still gets
    // exit code 4.
    QCOMPARE(Platform::waitForProcess(byId, 10000), Platform::WaitResult::Ended);
    QVERIFY(!Platform::terminateProcess(byId));
    Platform::closeProcess(byId);
    QCOMPARE(Platform::waitForProcess(process, 10000), Platform::WaitResult::Ended);
    QCOMPARE(process.exit.code, 4);
    Platform::closeProcess(process);
}

// A program that ends, killed or by itself, ends its children too, whether it started them
// as a handle or as a child object it never destroyed.
void TestProcess::childDiesWithTheProgram_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("killed");
    QTest::newRow("handle, program killed") << "handle" << true;
    QTest::newRow("handle, program exits") << "handle" << false;
    QTest::newRow("child object, program killed") << "child" << true;
    QTest::newRow("child object, program exits") << "child" << false;
}

void TestProcess::childDiesWithTheProgram()
{
    QFETCH(QString, mode);
    QFETCH(bool, killed);
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("child"));
    QProcess starter;
    // The starter gets a mode, the program and argument to run, and a file into which it writes
    // the child's id.
    starter.start(QStringLiteral(KAVETTA_PROCESS_STARTER),
                  {mode, QStringLiteral("/bin/sleep"), QStringLiteral("300"), idFile});
    QVERIFY(starter.waitForStarted());
    // The id is written asynchronously, so poll until the file is non-empty before reading it.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(idFile).size() > 0, 10000);
    QFile file(idFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 child = file.readAll().toLongLong();
    QVERIFY(child > 0);
    QVERIFY(isRunning(child));
    // QProcess::kill sends SIGKILL, so the starter gets no chance to clean up. Closing its
    // standard input is the cue for it to end by itself, which the test checks as exit code 0.
    if (killed)
        starter.kill();
    else
        starter.closeWriteChannel();
    QVERIFY(starter.waitForFinished());
    if (!killed)
        QCOMPARE(starter.exitCode(), 0);
    // In every row, the child sleeping 300 s must be gone within 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(child), 10000);
}

void TestProcess::detachedStartInAWorkingFolder()
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("here"));
    // The third argument is the working folder. The script writes to the relative name "here", so
    // the marker appears in dir only if that folder was used.
    QVERIFY(Platform::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd > here")},
                                    dir.path()));
    QTRY_VERIFY(QFileInfo(marker).size() > 0);
}

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
