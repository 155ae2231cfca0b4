#include "child_process.h"
#include "child_wait.h"
#include "file_names.h"
#include "process_probes.h"
#include "programs.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

using Platform::ChildProcess;
using Platform::ExitStatus;
using Capture = Platform::ChildProcess::Capture;

namespace {

constexpr int kGuard = 20000; // a child that never ends fails the test instead of hanging it

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A child that runs until the file appears.
bool startUntilFileExists(ChildProcess& child, const QString& path)
{
    return child.start(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), QStringLiteral("while [ ! -e \"$0\" ]; do sleep 0.01; done"), path});
}

// Collects what a child writes to the captured stream, and what had arrived when it finished.
struct OutputRecorder
{
    explicit OutputRecorder(ChildProcess& child)
    {
        QObject::connect(&child, &ChildProcess::output, &child, [this](const QByteArray& bytes) { received += bytes; });
        QObject::connect(&child, &ChildProcess::finished, &child, [this](ExitStatus exit) {
            atFinish.append(received);
            exits.append(exit);
        });
    }
    QByteArray received;
    QList<QByteArray> atFinish;
    QList<ExitStatus> exits;
};

} // namespace

class TestChildProcess : public QObject
{
    Q_OBJECT
private slots:
    void argumentsAndFolderArriveAsGiven();
    void outputArrivesWholeBeforeTheEnd_data();
    void outputArrivesWholeBeforeTheEnd();
    void lastWordsComeBeforeTheEnd();
    void endDoesNotWaitForWhatTheChildLeftBehind();
    void standardStreams_data();
    void standardStreams();
    void killEndsOnlyARunningChild_data();
    void killEndsOnlyARunningChild();
    void childrenEndEachOnItsOwn();
    void stuckChildEndsWithItsObject();
    void childDiesWithTheProgram_data();
    void childDiesWithTheProgram();
    void startFailures_data();
    void startFailures();
    void oneChildPerObject();
};

// Each argument reaches the child as the exact bytes it stands for: no shell splits, expands or
// runs anything, and a name that is not UTF-8 keeps its bytes. The child starts in the folder.
void TestChildProcess::argumentsAndFolderArriveAsGiven()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("args"));
    writeScript(script, "for a; do printf '%s\\0' \"$a\"; done > \"$0.out\"\npwd > \"$0.pwd\"\n");
    const QString folder = dir.filePath(QString::fromUtf8("work \"作業\" $(x)"));
    QVERIFY(QDir().mkpath(folder));
    const QList<QByteArray> bytes{"-i",
                                  "/home/u/my clips/\"quoted\" name.avi",
                                  "$(touch " + QFile::encodeName(dir.path()) + "/injected)",
                                  "`touch " + QFile::encodeName(dir.path()) + "/injected`; rm -rf x",
                                  "line\nbreak",
                                  "",
                                  "/\xe5\x8b\x95\xe7\x94\xbb/\xe6\x97\x85\xe8\xa1\x8c.avi",
                                  "/clips/\x93\xae\x89\xe6.avi"};
    QStringList arguments;
    QByteArray expected;
    for (const QByteArray& argument : bytes) {
        arguments << Platform::decodeFileName(argument);
        expected += argument + '\0';
    }
    ChildProcess child;
    QVERIFY(child.start(script, arguments, folder));
    QVERIFY(waitForEnd(child, kGuard));
    QVERIFY(child.exitStatus().succeeded());

    QFile out(script + QStringLiteral(".out"));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), expected);
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("injected"))));
    QFile pwd(script + QStringLiteral(".pwd"));
    QVERIFY(pwd.open(QIODevice::ReadOnly));
    QCOMPARE(QFile::decodeName(pwd.readAll().trimmed()), QFileInfo(folder).canonicalFilePath());
}

// However the child ends and whatever it wrote, `finished` comes once, reaped, after every byte.
void TestChildProcess::outputArrivesWholeBeforeTheEnd_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    const int exited = int(ExitStatus::Kind::Exited);
    QTest::newRow("progress and lines") << "printf 'frame=1\\rframe=2\\rError x\\nlast' >&2; exit 3"
                                        << QByteArray("frame=1\rframe=2\rError x\nlast") << exited << 3;
    // More than the pipe holds: the child blocks until the reader has taken some.
    QTest::newRow("more than a pipe holds")
        << "head -c 300000 /dev/zero | tr '\\000' x >&2" << QByteArray(300000, 'x') << exited << 0;
    QTest::newRow("killed after writing") << "printf 'before' >&2; kill -KILL $$" << QByteArray("before")
                                          << int(ExitStatus::Kind::Signalled) << int(SIGKILL);
    QTest::newRow("nothing written") << "exit 0" << QByteArray() << exited << 0;
}

void TestChildProcess::outputArrivesWholeBeforeTheEnd()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, expected);
    QFETCH(int, kind);
    QFETCH(int, code);
    ChildProcess child;
    OutputRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QString(), Capture::StandardError));
    const qint64 id = child.processId();
    QVERIFY(id > 0);
    QVERIFY(waitForEnd(child, kGuard));
    QCoreApplication::processEvents();
    QCOMPARE(recorder.atFinish, QList<QByteArray>{expected});
    QCOMPARE(recorder.received, expected);
    QCOMPARE(int(recorder.exits.at(0).kind), kind);
    QCOMPARE(recorder.exits.at(0).code, code);
    QCOMPARE(int(child.exitStatus().kind), kind);
    QVERIFY(child.hasFinished());
    QCOMPARE(child.processId(), 0);
    QVERIFY(!childrenOfThisProcess().contains(QString::number(id)));
}

// The child has written and ended before the event loop looks: its end and its last words are
// both waiting at once, and the words still come first.
void TestChildProcess::lastWordsComeBeforeTheEnd()
{
    ChildProcess child;
    OutputRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf 'last words' >&2")},
                        QString(), Capture::StandardError));
    siginfo_t info;
    QCOMPARE(::waitid(P_PID, id_t(child.processId()), &info, WEXITED | WNOWAIT), 0); // ended, not reaped
    QVERIFY(waitForEnd(child, kGuard));
    QCOMPARE(recorder.atFinish, QList<QByteArray>{QByteArray("last words")});
}

// A process the child started and left running still holds the pipe; the child's end is
// reported all the same, with all the child wrote.
void TestChildProcess::endDoesNotWaitForWhatTheChildLeftBehind()
{
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("left"));
    ChildProcess child;
    OutputRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $! > \"$0\"; printf done >&2"), idFile},
                        QString(), Capture::StandardError));
    const bool ended = waitForEnd(child, kGuard);
    QFile file(idFile);
    const qint64 left = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    if (left > 0)
        ::kill(pid_t(left), SIGKILL);
    QVERIFY(ended);
    QVERIFY(left > 0);
    QCOMPARE(recorder.atFinish, QList<QByteArray>{QByteArray("done")});
}

// Nothing to read from and no terminal; the captured stream goes to this object, and every
// output stream not captured goes to /dev/null, whatever the child writes there.
void TestChildProcess::standardStreams_data()
{
    QTest::addColumn<Capture>("capture");
    QTest::addColumn<QString>("streams");
    QTest::addColumn<QByteArray>("received");
    QTest::newRow("nothing captured") << Capture::Nothing << "/dev/null /dev/null /dev/null" << QByteArray();
    QTest::newRow("standard error captured")
        << Capture::StandardError << "/dev/null /dev/null pipe:" << QByteArray("to error\n");
    QTest::newRow("standard output captured")
        << Capture::StandardOutput << "/dev/null pipe: /dev/null" << QByteArray("to output\n");
}

void TestChildProcess::standardStreams()
{
    QFETCH(Capture, capture);
    QFETCH(QString, streams);
    QFETCH(QByteArray, received);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("streams"));
    ChildProcess child;
    OutputRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("for n in 0 1 2; do readlink /proc/$$/fd/$n; done | cut -d[ -f1 | tr '\\n' ' ' "
                                        "> \"$0\"; echo 'to output'; echo 'to error' >&2"),
                         out},
                        QString(), capture));
    QVERIFY(waitForEnd(child, kGuard));
    QVERIFY(child.exitStatus().succeeded());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()).trimmed(), streams);
    QCOMPARE(recorder.received, received);
}

// The cancel: a running child is killed at once and `finished` follows, once, from the event
// loop. A child that has already ended is not killed, even before its end has been seen: its work
// is whole and its own exit status is reported, not a cancel. Nothing is left to reap either way.
void TestChildProcess::killEndsOnlyARunningChild_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("endedFirst");
    QTest::addColumn<bool>("killed");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::newRow("running") << "sleep 300" << false << true << int(ExitStatus::Kind::Signalled) << int(SIGKILL);
    QTest::newRow("ended, not reaped") << "exit 4" << true << false << int(ExitStatus::Kind::Exited) << 4;
}

void TestChildProcess::killEndsOnlyARunningChild()
{
    QFETCH(QString, script);
    QFETCH(bool, endedFirst);
    QFETCH(bool, killed);
    QFETCH(int, kind);
    QFETCH(int, code);
    ChildProcess child;
    QSignalSpy finished(&child, &ChildProcess::finished);
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}));
    const qint64 id = child.processId();
    if (endedFirst) {
        siginfo_t info;
        QCOMPARE(::waitid(P_PID, id_t(id), &info, WEXITED | WNOWAIT), 0);
    }
    QVERIFY(child.isRunning());
    QCOMPARE(child.kill(), killed);
    QCOMPARE(finished.count(), 0); // never from inside kill()
    QVERIFY(waitForEnd(child, kGuard));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(int(child.exitStatus().kind), kind);
    QCOMPARE(child.exitStatus().code, code);
    QVERIFY(!child.kill());
    QVERIFY(!childrenOfThisProcess().contains(QString::number(id)));
}

// Several children run at once, each noticed on its own: the one that ends first is reported
// while the other still runs, and a slot of the first one's end can end the other.
void TestChildProcess::childrenEndEachOnItsOwn()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    ChildProcess slow;
    ChildProcess quick;
    QSignalSpy slowFinished(&slow, &ChildProcess::finished);
    bool slowRanOn = false;
    connect(&quick, &ChildProcess::finished, this, [&](ExitStatus exit) {
        slowRanOn = slow.isRunning() && exit.kind == ExitStatus::Kind::Exited && exit.code == 5;
        touch(go);
    });
    QVERIFY(startUntilFileExists(slow, go));
    QVERIFY(quick.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 5")}));
    QVERIFY(slowFinished.wait(kGuard));
    QVERIFY(slowRanOn);
    QVERIFY(quick.hasFinished());
    QVERIFY(slow.exitStatus().succeeded());
}

// A preview command that never ends (its input is a FIFO nobody writes): it ends with its object,
// killed and reaped there.
void TestChildProcess::stuckChildEndsWithItsObject()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("input.mp4"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString encoder = Platform::findProgram(Platform::encoderProgramName(), QString());
    const QString program = encoder.isEmpty() ? QStringLiteral("/bin/cat") : encoder;
    const QStringList arguments = encoder.isEmpty() ? QStringList{fifo}
                                                    : QStringList{QStringLiteral("-i"),
                                                                  fifo,
                                                                  QStringLiteral("-f"),
                                                                  QStringLiteral("image2"),
                                                                  QStringLiteral("-vframes"),
                                                                  QStringLiteral("1"),
                                                                  dir.filePath(QStringLiteral("still.jpg"))};
    auto child = std::make_unique<ChildProcess>();
    QVERIFY(child->start(program, arguments, dir.path(), Capture::StandardError));
    const qint64 id = child->processId();
    QVERIFY(!waitForEnd(*child, 100));
    QVERIFY(child->isRunning());
    QVERIFY(isRunning(id));

    child.reset();
    QVERIFY(!isRunning(id));
    QVERIFY(!childrenOfThisProcess().contains(QString::number(id)));
}

// A program that ends, killed or by itself, ends its children too, even a child object it never
// destroyed.
void TestChildProcess::childDiesWithTheProgram_data()
{
    QTest::addColumn<bool>("killed");
    QTest::newRow("program killed") << true;
    QTest::newRow("program exits") << false;
}

void TestChildProcess::childDiesWithTheProgram()
{
    QFETCH(bool, killed);
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("child"));
    QProcess starter;
    starter.start(QStringLiteral(KAVETTA_PROCESS_STARTER),
                  {QStringLiteral("/bin/sleep"), QStringLiteral("300"), idFile});
    QVERIFY(starter.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(idFile).size() > 0, kGuard);
    QFile file(idFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 child = file.readAll().toLongLong();
    QVERIFY(child > 0);
    QVERIFY(isRunning(child));
    if (killed)
        starter.kill();
    else
        starter.closeWriteChannel();
    QVERIFY(starter.waitForFinished());
    if (!killed)
        QCOMPARE(starter.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(child), kGuard);
}

// A program that cannot be started: nothing runs and nothing is emitted.
void TestChildProcess::startFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing program") << "missing";
    QTest::newRow("not executable") << "plain";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("an argument no argument vector can carry") << "nul";
}

void TestChildProcess::startFailures()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString program = dir.filePath(QStringLiteral("ffmpeg"));
    QStringList arguments{QStringLiteral("-i"), QStringLiteral("x")};
    if (kind == QLatin1String("plain")) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    } else if (kind == QLatin1String("folder")) {
        program = dir.path();
    } else if (kind == QLatin1String("nul")) {
        program = QStringLiteral("/bin/echo");
        arguments << QString::fromUtf8("a\0b", 3);
    }
    const QStringList before = childrenOfThisProcess();
    ChildProcess child;
    QSignalSpy finished(&child, &ChildProcess::finished);
    QVERIFY(!child.start(program, arguments, QString(), Capture::StandardError));
    QVERIFY(!child.isRunning());
    QCOMPARE(child.processId(), 0);
    QVERIFY(!child.kill());
    QCoreApplication::processEvents(); // nothing is queued either
    QCOMPARE(finished.count(), 0);
    QCOMPARE(childrenOfThisProcess(), before); // a child that could not exec was reaped
}

void TestChildProcess::oneChildPerObject()
{
    ChildProcess once;
    QVERIFY(once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    QVERIFY(!once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    QVERIFY(waitForEnd(once, kGuard));
    QVERIFY(!once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
}

QTEST_GUILESS_MAIN(TestChildProcess)
#include "test_child_process.moc"
