// The conversion run on its own, on a QCoreApplication: a stand-in encoder the test holds while
// it acts, cancels and stops at every moment of a file, and a whole run with the real ffmpeg.
#include "child_process.h"
#include "conversion_run.h"
#include "fake_encoder.h"
#include "file_bytes.h"
#include "media.h"
#include "process_watch.h"
#include "run_log.h"
#include "test_core_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>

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
        QTimer watcher;
        int held = 0;
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const qint64 id = hold.newlyHeld();
            if (id == 0)
                return;
            if (whileHeld)
                whileHeld(held);
            ++held;
            hold.release(id);
        });
        watcher.start(5);
        run.start();
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 120000); }();
        watcher.stop();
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
    void cancelAtEveryMoment_data();
    void cancelAtEveryMoment();
    void cancelTooLate();
    void stopEndsTheRun_data();
    void stopEndsTheRun();
    void closeRequestStopsAndSaysWhy();
    void destroyedRunLeavesNoChild();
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

void TestConversionRunCore::cancelAtEveryMoment_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<int>("encoders");   // encoder passes started for the cancelled file
    QTest::addColumn<bool>("olderKept"); // the older file of the output's name is as it was
    // Before the encoder has opened the output, the older file stays; once it has (ffmpeg's -y
    // empties it at once), what the passes wrote is removed.
    QTest::newRow("during the still") << "still" << false << 0 << true;
    QTest::newRow("between the still and the encoder") << "shown" << false << 0 << true;
    QTest::newRow("during the thumbnail") << "thumbnail" << false << 0 << true;
    QTest::newRow("during pass 1") << "held 0" << false << 1 << false;
    QTest::newRow("two-pass, during the still of pass 1") << "still" << true << 0 << true;
    QTest::newRow("two-pass, during pass 1") << "held 0" << true << 1 << false;
    QTest::newRow("two-pass, between the passes") << "pass 2" << true << 1 << false;
    QTest::newRow("two-pass, during pass 2") << "held 1" << true << 2 << false;
}

void TestConversionRunCore::cancelAtEveryMoment()
{
    QFETCH(QString, moment);
    QFETCH(bool, twoPass);
    QFETCH(int, encoders);
    QFETCH(bool, olderKept);
    RunFixture f;
    f.hold.on();
    f.job.Encoding.PassCount = twoPass ? 2 : 1;
    f.job.Thumbnail = moment == QStringLiteral("thumbnail");
    qputenv("KFAKE_BYTES", "5000");
    qputenv("KFAKE_PICTURE_BYTES", "10");
    if (moment == QStringLiteral("still") || moment == QStringLiteral("thumbnail"))
        qputenv("KFAKE_PICTURE_SLEEP", "1.5"); // longer than the pause: only a cancel ends it early
    const QString older = f.saved(QStringLiteral("a.mp4"));
    writeFile(older, QByteArray(4321, 'o'));
    f.job.InputFiles = {f.input(QStringLiteral("a.avi")), f.input(QStringLiteral("b.avi"))};
    TConversionRun run(f.job);
    QSignalSpy cancelFailed(&run, &TConversionRun::cancelFailed);

    // Each moment as the run reaches it for the first file.
    bool cancelled = false;
    const auto cancel = [&] {
        if (!cancelled) {
            cancelled = true;
            run.cancelFile();
        }
    };
    QObject::connect(&run, &TConversionRun::passStarted, [&](int index, int pass) {
        if (index != 0)
            return;
        if (moment == QStringLiteral("pass 2") && pass == 2)
            cancel();
        if (moment == QStringLiteral("still") && pass == 1)
            QTimer::singleShot(200, cancel);
        // The still's pause is over after a second; the slow thumbnail is being made then.
        if (moment == QStringLiteral("thumbnail"))
            QTimer::singleShot(1300, cancel);
    });
    QObject::connect(&run, &TConversionRun::stillChanged, [&](const QByteArray& still) {
        if (!still.isEmpty() && moment == QStringLiteral("shown"))
            cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const TRunReport report = f.run(run, [&](int held) {
        if (moment == QStringLiteral("held %1").arg(held))
            cancel();
    });
    QVERIFY(cancelled);
    QCOMPARE(cancelFailed.count(), 0); // a cancel at any moment is no failure
    QCOMPARE(outcomes(report), QStringList({"a.avi cancelled", "b.avi converted"}));
    QCOMPARE(encodersFor(f.encoder, older), encoders);
    QCOMPARE(sizeOf(older), olderKept ? 4321 : -1);
    if (olderKept)
        QCOMPARE(readBack(older), QByteArray(4321, 'o'));
    QCOMPARE(sizeOf(f.saved(QStringLiteral("b.mp4"))), 5000);
    // No thumbnail of the cancelled file, and nothing set aside is left.
    QStringList left = QDir(f.save.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("a.mp4"));
    left.removeAll(QStringLiteral("b.mp4"));
    left.removeAll(QStringLiteral("b.jpg"));
    QCOMPARE(left, QStringList());
    // A slow still is ended by the cancel, not waited for.
    if (moment == QStringLiteral("still"))
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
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
