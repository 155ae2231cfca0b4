// The conversion run on its own, on a QCoreApplication: a stand-in encoder the test holds while
// it acts, cancels and stops at every moment of a file, and a whole run with the real ffmpeg.
#include "child_process.h"
#include "conversion_run.h"
#include "fake_encoder.h"
#include "file_bytes.h"
#include "media.h"
#include "output_journal.h"
#include "process_watch.h"
#include "run_log.h"
#include "test_core_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

const char* const kVariables[] = {"KFAKE_BYTES",         "KFAKE_EXIT",          "KFAKE_HOLD",
                                  "KFAKE_PICTURE_SLEEP", "KFAKE_PICTURE_BYTES", "KFAKE_STDERR"};

qint64 sizeOf(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

// A folder with the stand-in encoder, a save folder, inputs, and a run of them.
class RunFixture
{
public:
    RunFixture() : encoder(program.path())
    {
        job.SaveFolder = save.path();
        job.ApplicationDirectory = program.path();
        job.StillFolder = still.path();
        job.Encoding.Extension = QStringLiteral("mp4");
    }

    QTemporaryDir program;
    FakeEncoder encoder;
    QTemporaryDir save;
    QTemporaryDir inputs;
    QTemporaryDir still;
    TConversionJob job;
    EncoderHold hold{inputs.path()};

    QString input(const QString& name)
    {
        const QString path = inputs.filePath(name);
        writeFile(path, QByteArray(100, 'v'));
        return path;
    }
    QString saved(const QString& name) const { return QDir(save.path()).filePath(name); }

    // Starts the run and serves the event loop until it has finished; whileHeld runs once for
    // every encoder that holds (its count from 0), which is let go afterwards unless ended.
    TRunReport run(TConversionRun& run, const std::function<void(int)>& whileHeld = {})
    {
        QSignalSpy finished(&run, &TConversionRun::finished);
        hold.drive(whileHeld);
        run.start();
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000); }();
        hold.stopDriving();
        QTest::qWait(50); // a second `finished` would come now
        if (finished.count() != 1)
            return TRunReport();
        return finished.first().first().value<TRunReport>();
    }
};

QStringList outcomes(const TRunReport& report)
{
    static const char* const names[] = {"converted", "failed", "cancelled", "passed over"};
    QStringList result;
    for (const TFileResult& file : report.results)
        result << QFileInfo(file.InputFile).fileName() + QLatin1Char(' ') + QLatin1String(names[file.outcome]);
    return result;
}

int encodersFor(const FakeEncoder& encoder, const QString& output)
{
    int count = 0;
    for (const auto& start : encoder.encoderStarts())
        count += start.arguments.value(start.arguments.size() - 1) == output ? 1 : 0;
    return count;
}

} // namespace

class TestConversionRunCore : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startReturnsAtOnce();
    void olderFilesComeBack_data();
    void olderFilesComeBack();
    void convertedReplacesTheOlderFiles();
    void cancelTooLate();
    void stopEndsTheRun_data();
    void stopEndsTheRun();
    void closeRequestStopsAndSaysWhy();
    void destroyedRunLeavesNoChild();
    void killedMidPassPutBackAtNextStart();
    void inputsThatAreNoRegularFiles();
    void outputThatWouldBeItsInputIsNumbered();
    void fullDiskKeepsTheOlderFile();
    void realEncoder();
};

void TestConversionRunCore::init()
{
    for (const char* name : kVariables)
        qunsetenv(name);
}

void TestConversionRunCore::cleanup()
{
    init();
}

void TestConversionRunCore::startReturnsAtOnce()
{
    // Nothing is reported from inside start(): whoever starts a run connects and returns first.
    RunFixture f;
    f.job.InputFiles = {f.input(QStringLiteral("a.avi"))};
    qputenv("KFAKE_BYTES", "10");
    TConversionRun run(f.job);
    QSignalSpy started(&run, &TConversionRun::started);
    QSignalSpy passes(&run, &TConversionRun::passStarted);
    run.start();
    QVERIFY(run.isRunning());
    QCOMPARE(started.count(), 0);
    QCOMPARE(passes.count(), 0);
    const TRunReport report = f.run(run);
    QCOMPARE(started.count(), 1);
    QCOMPARE(outcomes(report), QStringList({"a.avi converted"}));
    QVERIFY(!run.isRunning());
    // A job without inputs does nothing at all.
    TConversionRun empty(TConversionJob{});
    QSignalSpy emptyFinished(&empty, &TConversionRun::finished);
    empty.start();
    QVERIFY(!empty.isRunning());
    QTest::qWait(20);
    QCOMPARE(emptyFinished.count(), 0);
}

void TestConversionRunCore::olderFilesComeBack_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<int>("encoders"); // encoder passes started for a.avi
    QTest::addColumn<QStringList>("outcomes");
    const QStringList cancelled{"a.avi cancelled", "b.avi converted"};
    const QStringList stopped{"a.avi cancelled"};
    const QStringList failed{"a.avi failed", "b.avi failed"};
    // The cancels come at every moment of a.avi; b.avi converts after them.
    QTest::newRow("cancel during the still") << "still" << false << 0 << cancelled;
    QTest::newRow("cancel between the still and the encoder") << "shown" << false << 0 << cancelled;
    QTest::newRow("cancel during the thumbnail") << "thumbnail" << false << 0 << cancelled;
    QTest::newRow("cancel during pass 1") << "held 0" << false << 1 << cancelled;
    QTest::newRow("two-pass, cancel during the still of pass 1") << "still" << true << 0 << cancelled;
    QTest::newRow("two-pass, cancel during pass 1") << "held 0" << true << 1 << cancelled;
    QTest::newRow("two-pass, cancel between the passes") << "pass 2" << true << 1 << cancelled;
    QTest::newRow("two-pass, cancel right after pass 2 begins") << "held 1" << true << 2 << cancelled;
    QTest::newRow("stop during pass 1") << "stop" << false << 1 << stopped;
    QTest::newRow("close request during pass 1") << "close" << false << 1 << stopped;
    QTest::newRow("failure after writing") << "exit 1" << false << 1 << failed;
    QTest::newRow("exit 0 without output") << "no output" << false << 1 << failed;
    QTest::newRow("encoder missing") << "missing" << false << 0 << QStringList();
}

void TestConversionRunCore::olderFilesComeBack()
{
    // An older file of the output's name (and its thumbnail) is as it was after every end but
    // success, byte for byte, and nothing set aside is left.
    QFETCH(QString, end);
    QFETCH(bool, twoPass);
    QFETCH(int, encoders);
    QFETCH(QStringList, outcomes);
    RunFixture f;
    f.hold.on();
    f.job.Encoding.PassCount = twoPass ? 2 : 1;
    f.job.Thumbnail = true;
    if (end != QStringLiteral("no output"))
        qputenv("KFAKE_BYTES", "5000");
    if (end == QStringLiteral("exit 1"))
        qputenv("KFAKE_EXIT", "1");
    qputenv("KFAKE_PICTURE_BYTES", "10");
    if (end == QStringLiteral("still") || end == QStringLiteral("thumbnail"))
        qputenv("KFAKE_PICTURE_SLEEP", "1.5"); // longer than the pause: only a cancel ends it early
    QTemporaryDir emptyPath;
    std::optional<QByteArray> savedPath;
    if (end == QStringLiteral("missing")) {
        QVERIFY(QFile::remove(f.encoder.program()));
        savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(emptyPath.path()));
    }
    const QString older = f.saved(QStringLiteral("a.mp4"));
    const QString olderThumbnail = f.saved(QStringLiteral("a.jpg"));
    writeFile(older, QByteArray(4321, 'o'));
    writeFile(olderThumbnail, QByteArray(77, 't'));
    f.job.InputFiles = {f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))};
    TConversionRun run(f.job);
    QSignalSpy cancelFailed(&run, &TConversionRun::cancelFailed);

    // Each moment as the run reaches it for the first file.
    bool acted = false;
    const auto act = [&] {
        if (acted)
            return;
        acted = true;
        if (end == QStringLiteral("stop"))
            run.stop();
        else if (end == QStringLiteral("close"))
            run.requestClose(SIGTERM);
        else
            run.cancelFile();
    };
    QObject::connect(&run, &TConversionRun::passStarted, [&](int index, int pass) {
        if (index != 0)
            return;
        if (end == QStringLiteral("pass 2") && pass == 2)
            act();
        if (end == QStringLiteral("still") && pass == 1)
            QTimer::singleShot(200, act);
        // The still's pause is over after a second; the slow thumbnail is being made then.
        if (end == QStringLiteral("thumbnail"))
            QTimer::singleShot(1300, act);
    });
    QObject::connect(&run, &TConversionRun::stillChanged, [&](const QByteArray& still) {
        if (!still.isEmpty() && end == QStringLiteral("shown"))
            act();
    });
    const TRunReport report = f.run(run, [&](int held) {
        if (end == QStringLiteral("held %1").arg(held) ||
            (held == 0 && (end == QStringLiteral("stop") || end == QStringLiteral("close"))))
            act();
    });
    if (savedPath)
        qputenv("PATH", *savedPath);
    QCOMPARE(cancelFailed.count(), 0); // a cancel at any moment is no failure
    QCOMPARE(::outcomes(report), outcomes);
    QCOMPARE(encodersFor(f.encoder, older), encoders);
    QCOMPARE(readBack(older), QByteArray(4321, 'o'));
    QCOMPARE(readBack(olderThumbnail), QByteArray(77, 't'));
    QStringList left = QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll(QStringLiteral("a.mp4"));
    left.removeAll(QStringLiteral("a.jpg"));
    if (outcomes.contains(QStringLiteral("b.avi converted"))) {
        QCOMPARE(sizeOf(f.saved(QStringLiteral("b.mp4"))), 5000);
        left.removeAll(QStringLiteral("b.mp4"));
        left.removeAll(QStringLiteral("b.jpg"));
    }
    QCOMPARE(left, QStringList());
    // Nothing of the older files is left in the journal either (its lock lives with the run).
    QCOMPARE(QDir(TOutputJournal::defaultFolder()).entryList({QStringLiteral("*.journal")}, QDir::Files),
             QStringList());
}

void TestConversionRunCore::convertedReplacesTheOlderFiles()
{
    RunFixture f;
    f.job.Thumbnail = true;
    f.job.Encoding.PassCount = 2;
    qputenv("KFAKE_BYTES", "5000");
    qputenv("KFAKE_PICTURE_BYTES", "10");
    writeFile(f.saved(QStringLiteral("a.mp4")), QByteArray(4321, 'o'));
    writeFile(f.saved(QStringLiteral("a.jpg")), QByteArray(77, 't'));
    f.job.InputFiles = {f.input(QStringLiteral("a.avi"))};
    TConversionRun run(f.job);
    const TRunReport report = f.run(run);
    QCOMPARE(outcomes(report), QStringList({"a.avi converted"}));
    QCOMPARE(sizeOf(f.saved(QStringLiteral("a.mp4"))), 5000);
    // The thumbnail command runs detached from the encoder; it has written by the run's end.
    QCOMPARE(sizeOf(f.saved(QStringLiteral("a.jpg"))), 10);
    QCOMPARE(QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"a.jpg", "a.mp4"}));
}

void TestConversionRunCore::cancelTooLate()
{
    // When the encoder has finished its work before the cancel comes, the file stays converted
    // and the cancel tells that it could not end it; after the run a cancel finds nothing.
    RunFixture f;
    f.hold.on();
    qputenv("KFAKE_BYTES", "3000");
    f.job.InputFiles = {f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))};
    TConversionRun run(f.job);
    QSignalSpy cancelFailed(&run, &TConversionRun::cancelFailed);
    const TRunReport report = f.run(run, [&](int held) {
        if (held != 0)
            return;
        QVERIFY(f.hold.releaseAndBlockUntilEnded(f.hold.held())); // ended, not yet seen by the run
        run.cancelFile();
        QCOMPARE(cancelFailed.count(), 1);
    });
    QCOMPARE(outcomes(report), QStringList({"a.avi converted", "b.avi converted"}));
    QCOMPARE(sizeOf(f.saved(QStringLiteral("a.mp4"))), 3000);
    run.cancelFile();
    run.stop();
    QCOMPARE(cancelFailed.count(), 1);
}

void TestConversionRunCore::stopEndsTheRun_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<int>("encoders");
    QTest::newRow("during the first encoder") << "held" << 1;
    QTest::newRow("during the first still") << "still" << 0;
    QTest::newRow("before the run has begun") << "start" << 0;
}

void TestConversionRunCore::stopEndsTheRun()
{
    // Stopping ends the current file as a cancel does and starts no other.
    QFETCH(QString, moment);
    QFETCH(int, encoders);
    RunFixture f;
    f.hold.on();
    qputenv("KFAKE_BYTES", "5000");
    if (moment == QStringLiteral("still"))
        qputenv("KFAKE_PICTURE_SLEEP", "1.5");
    f.job.InputFiles = {f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi")),
                        f.input(QStringLiteral("c.avi"))};
    TConversionRun run(f.job);
    QSignalSpy cancelFailed(&run, &TConversionRun::cancelFailed);
    if (moment == QStringLiteral("still"))
        QObject::connect(&run, &TConversionRun::passStarted,
                         [&] { QTimer::singleShot(200, &run, &TConversionRun::stop); });
    if (moment == QStringLiteral("start")) {
        run.start();
        run.stop(); // before its first step
    }
    const TRunReport report = f.run(run, [&](int) {
        if (moment == QStringLiteral("held"))
            run.stop();
    });
    QVERIFY(report.stopped);
    QVERIFY(!report.closeRequested);
    QCOMPARE(f.encoder.encoderStarts().size(), encoders);
    QCOMPARE(outcomes(report), moment == QStringLiteral("start") ? QStringList() : QStringList({"a.avi cancelled"}));
    QCOMPARE(QDir(f.save.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(cancelFailed.count(), 0);
}

void TestConversionRunCore::closeRequestStopsAndSaysWhy()
{
    RunFixture f;
    f.hold.on();
    qputenv("KFAKE_BYTES", "5000");
    f.job.InputFiles = {f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))};
    TConversionRun run(f.job);
    qint64 encoder = 0;
    const TRunReport report = f.run(run, [&](int) {
        encoder = f.hold.held();
        run.requestClose(SIGTERM);
        run.requestClose(SIGTERM); // a second request changes nothing
    });
    QVERIFY(report.closeRequested);
    QCOMPARE(outcomes(report), QStringList({"a.avi cancelled"}));
    QVERIFY(hasEnded(encoder));
    QVERIFY(!QFileInfo::exists(f.saved(QStringLiteral("a.mp4"))));
    const QString log = QString::fromUtf8(readBack(report.logFile));
    QVERIFY2(log.contains(QString::fromUtf8("シグナル 15 を受けて実行を止めました")), qPrintable(log));
}

void TestConversionRunCore::destroyedRunLeavesNoChild()
{
    RunFixture f;
    f.hold.on();
    f.job.InputFiles = {f.input(QStringLiteral("a.avi"))};
    qint64 encoder = 0;
    QString workFolder;
    {
        TConversionRun run(f.job);
        run.start();
        QVERIFY(QTest::qWaitFor([&] { return (encoder = f.hold.newlyHeld()) != 0; }, 10000));
        workFolder = f.encoder.encoderStarts().value(0).workingDirectory;
        QVERIFY(QFileInfo::exists(workFolder));
    }
    QVERIFY(hasEnded(encoder));
    QVERIFY(!QFileInfo::exists(workFolder));
}

void TestConversionRunCore::killedMidPassPutBackAtNextStart()
{
    // A whole program killed while its encoder writes over an older file: the next start puts
    // the older file back.
    RunFixture f;
    f.hold.on();
    qputenv("KFAKE_BYTES", "5000");
    const QString older = f.saved(QStringLiteral("a.mp4"));
    writeFile(older, QByteArray(4321, 'o'));
    QProcess probe;
    probe.start(QStringLiteral(KAVETTA_RUN_PROBE),
                {f.save.path(), f.program.path(), f.still.path(), f.input(QStringLiteral("a.avi"))});
    QVERIFY(probe.waitForStarted());
    qint64 encoder = 0;
    QVERIFY(QTest::qWaitFor([&] { return (encoder = f.hold.newlyHeld()) != 0; }, 20000));
    QCOMPARE(readBack(older), QByteArray(5000, '\0')); // the encoder's partial output
    ::kill(pid_t(probe.processId()), SIGKILL);
    QVERIFY(probe.waitForFinished());
    QVERIFY(blockUntilEnded(encoder, 10000)); // killed with the program
    const QStringList aside = QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(aside, QStringList({".a.mp4.kavetta-before", "a.mp4"}));

    TOutputJournal::replayAbandoned();
    QCOMPARE(readBack(older), QByteArray(4321, 'o'));
    QCOMPARE(QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"a.mp4"}));
    QCOMPARE(QDir(TOutputJournal::defaultFolder()).entryList(QDir::Files), QStringList());
}

void TestConversionRunCore::inputsThatAreNoRegularFiles()
{
    // A named pipe would hold the encoder as long as nobody writes to it: it is named at the end
    // and the run goes on.
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    const QString pipe = f.inputs.filePath(QStringLiteral("pipe.avi"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    f.job.InputFiles = {pipe, QStringLiteral("/dev/zero"), f.input(QStringLiteral("good.avi"))};
    TConversionRun run(f.job);
    const TRunReport report = f.run(run);
    QCOMPARE(outcomes(report), QStringList({"pipe.avi failed", "zero failed", "good.avi converted"}));
    QCOMPARE(report.results.at(0).reason, QString::fromUtf8("通常のファイルではありません"));
    QCOMPARE(report.results.at(1).reason, QString::fromUtf8("通常のファイルではありません"));
    QCOMPARE(f.encoder.encoderStarts().size(), 1);
    QCOMPARE(QDir(f.save.path()).entryList(QDir::Files), QStringList({"good.mp4"}));
    const QString log = QString::fromUtf8(readBack(report.logFile));
    QVERIFY2(log.contains(QString::fromUtf8("入力: ") + pipe +
                          QString::fromUtf8("\n変換しません: 通常のファイルではありません")),
             qPrintable(log));
}

void TestConversionRunCore::outputThatWouldBeItsInputIsNumbered()
{
    // Converting into the input's own folder with the output's extension: a converted copy
    // beside it, the input never opened for writing.
    RunFixture f;
    qputenv("KFAKE_BYTES", "10");
    const QString own = f.saved(QStringLiteral("a.mp4"));
    writeFile(own, QByteArray(4321, 'i'));
    f.job.InputFiles = {own};
    TConversionRun run(f.job);
    const TRunReport report = f.run(run);
    QCOMPARE(outcomes(report), QStringList({"a.mp4 converted"}));
    QCOMPARE(report.results.at(0).OutputFile, f.saved(QStringLiteral("a (2).mp4")));
    QCOMPARE(readBack(own), QByteArray(4321, 'i'));
    QCOMPARE(sizeOf(f.saved(QStringLiteral("a (2).mp4"))), 10);
}

void TestConversionRunCore::fullDiskKeepsTheOlderFile()
{
    // The real encoder fills a small file system while it replaces an older file: the older
    // file stays whole, and the reason is the disk's.
    if (encoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    RunFixture f;
    QVERIFY(QFile::remove(f.encoder.program()));
    QTemporaryDir mountPoint;
    const QByteArray point = QFile::encodeName(mountPoint.path());
    if (::mount("kavetta-full", point.constData(), "tmpfs", 0, "size=300k") != 0)
        QSKIP("mounting a file system is not permitted here");
    const auto unmount = qScopeGuard([&] { ::umount(point.constData()); });
    const QString clip = f.inputs.filePath(QStringLiteral("clip.avi"));
    const QString failure = makeTestClip(clip, 6);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString older = mountPoint.filePath(QStringLiteral("clip.mp4"));
    writeFile(older, QByteArray(30000, 'o'));
    f.job.SaveFolder = mountPoint.path();
    f.job.InputFiles = {clip};
    f.job.Encoding.PictureSize = QStringLiteral("640x480");
    f.job.Encoding.VideoBitRate = 1024;
    TConversionRun run(f.job);
    const TRunReport report = f.run(run);
    QCOMPARE(outcomes(report), QStringList({"clip.avi failed"}));
    const QString message = failureReport(report.failures(), report.logFile);
    QVERIFY2(message.contains(QStringLiteral("No space left on device")), qPrintable(message));
    QCOMPARE(readBack(older), QByteArray(30000, 'o'));
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList({"clip.mp4"}));
}

void TestConversionRunCore::realEncoder()
{
    // A whole run with the real ffmpeg, two clips in two-pass mode with thumbnails, and no
    // window anywhere.
    if (encoder().isEmpty())
        QSKIP("ffmpeg is not installed");
    RunFixture f;
    QVERIFY(QFile::remove(f.encoder.program())); // the one on the search path
    QStringList clips;
    for (const char* name : {"one.avi", "two.avi"}) {
        const QString clip = f.inputs.filePath(QString::fromLatin1(name));
        const QString failure = makeTestClip(clip, 6);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        clips << clip;
    }
    f.job.InputFiles = clips;
    f.job.Encoding.PictureSize = QStringLiteral("640x480");
    f.job.Encoding.SampleRate = 24000;
    f.job.Encoding.VideoBitRate = 300;
    f.job.Encoding.AudioBitRate = 64;
    f.job.Encoding.PassCount = 2;
    f.job.Thumbnail = true;
    TConversionRun run(f.job);
    QSignalSpy stills(&run, &TConversionRun::stillChanged);
    QSignalSpy progress(&run, &TConversionRun::progressChanged);
    const TRunReport report = f.run(run);
    QCOMPARE(outcomes(report), QStringList({"one.avi converted", "two.avi converted"}));
    for (const char* name : {"one", "two"}) {
        const ProbedMedia media = probeMedia(f.saved(QLatin1String(name) + QStringLiteral(".mp4")));
        QVERIFY2(media.error.isEmpty(), qPrintable(media.error));
        QCOMPARE(media.size(), QStringLiteral("640x480"));
        QCOMPARE(media.audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("24000"));
        QVERIFY(sizeOf(f.saved(QLatin1String(name) + QStringLiteral(".jpg"))) > 0);
    }
    // A still of each pass that was ready within its pause, as JPEG bytes.
    bool sawStill = false;
    for (const auto& still : stills)
        sawStill = sawStill || still.first().toByteArray().startsWith("\xFF\xD8");
    QVERIFY(sawStill);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(QDir(f.still.path()).entryList(QDir::Files), QStringList());
}

KAVETTA_CORE_TEST_MAIN(TestConversionRunCore)
#include "test_run.moc"
