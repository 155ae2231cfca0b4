#include "file_names.h"
#include "process.h"
#include "process_probes.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>

using Platform::ChildProcess;
using Platform::ExitStatus;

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

// Collects what a child writes to its standard error, and what had arrived when it finished.
struct ErrorRecorder
{
    explicit ErrorRecorder(ChildProcess& child)
    {
        QObject::connect(&child, &ChildProcess::errorOutput, &child,
                         [this](const QByteArray& bytes) { received += bytes; });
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
    void errorOutputArrivesWholeBeforeTheEnd_data();
    void errorOutputArrivesWholeBeforeTheEnd();
    void lastWordsComeBeforeTheEnd();
    void endDoesNotWaitForWhatTheChildLeftBehind();
    void standardStreams_data();
    void standardStreams();
    void killEndsTheChild_data();
    void killEndsTheChild();
    void cancelByIdTouchesOnlyRunningChildren_data();
    void cancelByIdTouchesOnlyRunningChildren();
    void waitServesTheEventLoopAndEndsWithTheChild();
    void waitsNest();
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
    QVERIFY(Platform::waitFor(child, kGuard));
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
void TestChildProcess::errorOutputArrivesWholeBeforeTheEnd_data()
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

void TestChildProcess::errorOutputArrivesWholeBeforeTheEnd()
{
    QFETCH(QString, script);
    QFETCH(QByteArray, expected);
    QFETCH(int, kind);
    QFETCH(int, code);
    ChildProcess child;
    ErrorRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}, QString(),
                        ChildProcess::ErrorOutput::Read));
    const qint64 id = child.processId();
    QVERIFY(id > 0);
    QVERIFY(Platform::waitFor(child, kGuard));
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
    ErrorRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf 'last words' >&2")},
                        QString(), ChildProcess::ErrorOutput::Read));
    siginfo_t info;
    QCOMPARE(::waitid(P_PID, id_t(child.processId()), &info, WEXITED | WNOWAIT), 0); // ended, not reaped
    QVERIFY(Platform::waitFor(child, kGuard));
    QCOMPARE(recorder.atFinish, QList<QByteArray>{QByteArray("last words")});
}

// A process the child started and left running still holds the pipe; the child's end is
// reported all the same, with all the child wrote.
void TestChildProcess::endDoesNotWaitForWhatTheChildLeftBehind()
{
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("left"));
    ChildProcess child;
    ErrorRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $! > \"$0\"; printf done >&2"), idFile},
                        QString(), ChildProcess::ErrorOutput::Read));
    const bool ended = Platform::waitFor(child, kGuard);
    QFile file(idFile);
    const qint64 left = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    if (left > 0)
        ::kill(pid_t(left), SIGKILL);
    QVERIFY(ended);
    QVERIFY(left > 0);
    QCOMPARE(recorder.atFinish, QList<QByteArray>{QByteArray("done")});
}

// Nothing to read from and no terminal; standard error on /dev/null unless it is read.
void TestChildProcess::standardStreams_data()
{
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("expected");
    QTest::newRow("error output discarded") << false << "/dev/null /dev/null /dev/null";
    QTest::newRow("error output read") << true << "/dev/null /dev/null pipe:";
}

void TestChildProcess::standardStreams()
{
    QFETCH(bool, read);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("streams"));
    ChildProcess child;
    ErrorRecorder recorder(child);
    QVERIFY(child.start(QStringLiteral("/bin/sh"),
                        {QStringLiteral("-c"),
                         QStringLiteral("for n in 0 1 2; do readlink /proc/$$/fd/$n; done | cut -d[ -f1 | tr '\\n' ' ' "
                                        "> \"$0\"; echo written >&2"),
                         out},
                        QString(), read ? ChildProcess::ErrorOutput::Read : ChildProcess::ErrorOutput::Discard));
    QVERIFY(Platform::waitFor(child, kGuard));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()).trimmed(), expected);
    QCOMPARE(recorder.received, read ? QByteArray("written\n") : QByteArray());
}

// The object's kill and the cancel by id (as the progress window does it) end it alike; once it
// has ended there is nothing left to kill.
void TestChildProcess::killEndsTheChild_data()
{
    QTest::addColumn<bool>("byId");
    QTest::newRow("by the object") << false;
    QTest::newRow("by its id") << true;
}

void TestChildProcess::killEndsTheChild()
{
    QFETCH(bool, byId);
    ChildProcess child;
    QSignalSpy finished(&child, &ChildProcess::finished);
    QVERIFY(child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")}));
    const qint64 id = child.processId();
    QVERIFY(child.isRunning());
    QVERIFY(byId ? Platform::terminateProcessById(id) : child.kill());
    QVERIFY(Platform::waitFor(child, kGuard));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(int(child.exitStatus().kind), int(ExitStatus::Kind::Signalled));
    QCOMPARE(child.exitStatus().code, int(SIGKILL));
    QVERIFY(!child.kill());
    QVERIFY(!Platform::terminateProcessById(id));
    QVERIFY(!childrenOfThisProcess().contains(QString::number(id)));
}

// The cancel knows only an id. It signals nothing unless the id is a running child of this
// program: not an ended child waiting to be reaped (that would report a cancel of finished work
// and take its exit status), not a process the child left behind, not an id that only shares its
// low bits with a child's.
void TestChildProcess::cancelByIdTouchesOnlyRunningChildren_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("no id") << "zero";
    QTest::newRow("a negative id") << "negative";
    QTest::newRow("an id past the range of ids") << "wide";
    QTest::newRow("a child that has ended, not reaped") << "ended";
    QTest::newRow("a process that is not our child") << "grandchild";
}

void TestChildProcess::cancelByIdTouchesOnlyRunningChildren()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString idFile = dir.filePath(QStringLiteral("grandchild"));
    qint64 grandchild = 0;
    const auto cleanup = qScopeGuard([&] {
        if (grandchild > 0)
            ::kill(pid_t(grandchild), SIGKILL);
    });
    ChildProcess child;
    QString script = QStringLiteral("sleep 300");
    if (target == QLatin1String("ended"))
        script = QStringLiteral("exit 4");
    else if (target == QLatin1String("grandchild"))
        script = QStringLiteral("sleep 300 & echo $! > \"$0\"; wait");
    QVERIFY(child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, idFile}));
    const qint64 childId = child.processId();

    qint64 id = childId;
    if (target == QLatin1String("zero"))
        id = 0;
    else if (target == QLatin1String("negative"))
        id = -1;
    else if (target == QLatin1String("wide"))
        id = childId + (qint64(1) << 32);
    if (target == QLatin1String("ended")) {
        siginfo_t info;
        QCOMPARE(::waitid(P_PID, id_t(childId), &info, WEXITED | WNOWAIT), 0);
    }
    if (target == QLatin1String("grandchild")) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(idFile).size() > 0, kGuard);
        QFile file(idFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        grandchild = file.readAll().trimmed().toLongLong();
        QVERIFY(grandchild > 0);
        id = grandchild;
    }

    QVERIFY(!Platform::terminateProcessById(id));
    if (target == QLatin1String("ended")) {
        QVERIFY(Platform::waitFor(child, kGuard));
        QCOMPARE(int(child.exitStatus().kind), int(ExitStatus::Kind::Exited));
        QCOMPARE(child.exitStatus().code, 4);
        return;
    }
    QVERIFY(child.isRunning());
    QVERIFY(isRunning(childId));
    if (grandchild > 0)
        QVERIFY(isRunning(grandchild));
}

// While the wait lasts, the test's own timer ticks; the wait returns as soon as the child has
// ended, long before its limit.
void TestChildProcess::waitServesTheEventLoopAndEndsWithTheChild()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    ChildProcess child;
    QVERIFY(startUntilFileExists(child, go));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
        if (++ticks == 3)
            touch(go);
    });
    tick.start(0);
    QVERIFY(Platform::waitFor(child, kGuard));
    QVERIFY(ticks >= 3);
    QVERIFY(child.hasFinished());
    QVERIFY(child.exitStatus().succeeded());
}

// A slot that runs during one wait may wait for another child; both waits end with their child.
void TestChildProcess::waitsNest()
{
    QTemporaryDir dir;
    const QString go = dir.filePath(QStringLiteral("go"));
    ChildProcess outer;
    QVERIFY(startUntilFileExists(outer, go));
    bool innerEnded = false;
    QTimer::singleShot(0, this, [&] {
        ChildProcess inner;
        QVERIFY(inner.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 5")}));
        innerEnded = Platform::waitFor(inner, kGuard) && inner.exitStatus().code == 5;
        touch(go);
    });
    QVERIFY(Platform::waitFor(outer, kGuard));
    QVERIFY(innerEnded);
    QVERIFY(outer.hasFinished());
}

// A preview command that never ends (its input is a FIFO nobody writes): the wait gives up at its
// limit, and the child ends with its object, reaped.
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
    QVERIFY(child->start(program, arguments, dir.path(), ChildProcess::ErrorOutput::Read));
    const qint64 id = child->processId();
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start(0);
    QVERIFY(!Platform::waitFor(*child, 100));
    QVERIFY(ticks > 0);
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
    QVERIFY(!child.start(program, arguments, QString(), ChildProcess::ErrorOutput::Read));
    QVERIFY(!child.isRunning());
    QCOMPARE(child.processId(), 0);
    QVERIFY(!child.kill());
    QVERIFY(Platform::waitFor(child, kGuard)); // nothing to wait for
    QCOMPARE(finished.count(), 0);
    QCOMPARE(childrenOfThisProcess(), before); // a child that could not exec was reaped
}

void TestChildProcess::oneChildPerObject()
{
    ChildProcess once;
    QVERIFY(once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    QVERIFY(!once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
    QVERIFY(Platform::waitFor(once, kGuard));
    QVERIFY(!once.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}));
}

QTEST_GUILESS_MAIN(TestChildProcess)
#include "test_child_process.moc"
