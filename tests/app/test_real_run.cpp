// Whole runs with the real ffmpeg on generated clips, through the start button.
#include "command_lines.h"
#include "conversion_run.h"
#include "fade_button.h"
#include "file_bytes.h"
#include "main_form.h"
#include "main_window.h"
#include "media.h"
#include "program_folder.h"
#include "progress_form.h"
#include "recorders.h"
#include "run_log.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

class TestRealRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void converts_data();
    void converts();
    void jobWithoutWindow();
    void damagedClipNamedWithTheEncodersReason();
    void readOnlySaveFolderNamedAsTheReason();

private:
    QTemporaryDir m_clips;
    QStringList m_inputs;
};

namespace {

// A small mp4 job for the run alone, without a window.
TConversionJob smallJob(const QStringList& inputs, const QString& saveFolder, const QString& applicationDirectory,
                        const QString& stillFolder)
{
    TConversionJob job;
    job.InputFiles = inputs;
    job.SaveFolder = saveFolder;
    job.Encoding.PictureSize = QStringLiteral("640x480");
    job.Encoding.FrameRate = 15;
    job.Encoding.VideoBitRate = 300;
    job.Encoding.AudioBitRate = 64;
    job.Encoding.SampleRate = 24000;
    job.ApplicationDirectory = applicationDirectory;
    job.StillFolder = stillFolder;
    return job;
}

// A main window on a program folder of its own, ready to convert the rows with the real ffmpeg
// into a save folder of its own.
struct WindowRun
{
    WindowRun(const QStringList& rows, bool twoPass, bool thumbnail) : form(program.programFile())
    {
        readyToRun(form, program, save.path());
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(twoPass);
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(thumbnail);
        form.findChild<TListBox*>(QStringLiteral("ListBox1"))->addItems(rows);
        startButton()->setEnabled(true);
        form.show();
    }
    TPCVFadeButton* startButton() const { return form.findChild<TPCVFadeButton*>(QStringLiteral("Button10")); }
    // Presses the start button and waits until the run has ended and is gone.
    void convert()
    {
        QTest::mouseClick(startButton(), Qt::LeftButton);
        QVERIFY(currentRun(form));
        QSignalSpy finished(currentRun(form), &TConversionRun::finished);
        QVERIFY(finished.wait(300000));
        QTRY_VERIFY(!currentRun(form));
    }

    ProgramFolder program{ProgramFolder::WithProfile{}};
    TMainForm1 form;
    QTemporaryDir save;
    ModalBoxRecorder boxes;
    BeepCounter beeps;
};

bool setMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

void TestRealRun::initTestCase()
{
    for (const char* name : {"one.avi", "two.avi"}) {
        const QString clip = m_clips.filePath(QString::fromLatin1(name));
        const QString failure = makeTestClip(clip, 7);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        m_inputs << clip;
    }
    // Bad input beside them: a text that is no video, and a clip cut off in the middle.
    QFile rejected(m_clips.filePath(QStringLiteral("text.avi")));
    QVERIFY(rejected.open(QIODevice::WriteOnly));
    rejected.write("not a video at all\n");
    rejected.close();
    QFile whole(m_inputs[0]);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    QFile damaged(m_clips.filePath(QStringLiteral("damaged.avi")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(whole.read(whole.size() / 3));
}

void TestRealRun::converts_data()
{
    QTest::addColumn<bool>("twoPass");
    QTest::newRow("single pass") << false;
    QTest::newRow("two-pass") << true;
}

void TestRealRun::converts()
{
    QFETCH(bool, twoPass);
    QStringList rows = m_inputs;
    if (!twoPass)
        rows << m_clips.filePath(QStringLiteral("text.avi")) << m_clips.filePath(QStringLiteral("damaged.avi"));
    WindowRun w(rows, twoPass, true);
    const TMainForm1& form = w.form;
    const QTemporaryDir& save = w.save;
    const ModalBoxRecorder& boxes = w.boxes;

    // What the progress window shows while each encoder works.
    int stills = 0;
    int waits = 0;
    QStringList thumbnailsDuringPass1;
    int pass = 0;
    QString output;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!progressWindow() || pass == 0)
            return;
        ++waits;
        if (!progressWindow()->Image1->pixmap().isNull())
            ++stills;
        if (twoPass && pass == 1 && QFileInfo::exists(ThumbnailFile(output)))
            thumbnailsDuringPass1 << output;
    });
    watch.start(20);
    QTest::mouseClick(w.startButton(), Qt::LeftButton);
    TConversionRun* run = currentRun(form);
    QVERIFY(run);
    QSignalSpy finished(run, &TConversionRun::finished);
    QObject::connect(run, &TConversionRun::passStarted, [&](int, int passNumber, const QString&, const QString& out) {
        pass = passNumber;
        output = out;
    });
    QVERIFY(finished.wait(300000));
    QTRY_VERIFY(!currentRun(form));
    watch.stop();

    QVERIFY(waits > 0);
    QVERIFY(stills > 0);
    QVERIFY(thumbnailsDuringPass1.isEmpty()); // in two-pass mode the thumbnail comes with pass 2
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(!progressWindow());
    for (const QString& input : m_inputs) {
        const QString output = MakeOutputFile(input, save.path(), QStringLiteral("mp4"));
        const ProbedMedia probed = probeMedia(output);
        QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
        QCOMPARE(probed.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
        QCOMPARE(probed.size(), QStringLiteral("960x720"));
        QTRY_VERIFY_WITH_TIMEOUT(probeMedia(ThumbnailFile(output)).size() == QStringLiteral("160x120"), 20000);
    }
    // The still was shown and deleted; two-pass logs stayed in the run's own folder.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(w.program.filePath(QStringLiteral("_thumb.jpg"))), 5000);
    QVERIFY(QDir(save.path()).entryList(QStringList{QStringLiteral("*.log*")}, QDir::Files).isEmpty());
    if (!twoPass) {
        // The rejected input is named at the end; the good ones and every input are untouched.
        QCOMPARE(boxes.texts().size(), 1);
        QVERIFY(boxes.texts().first().contains(QStringLiteral("text.avi")));
    } else {
        QVERIFY(boxes.texts().isEmpty());
    }
    for (const QString& input : m_inputs)
        QVERIFY(probeMedia(input).error.isEmpty());
}

void TestRealRun::jobWithoutWindow()
{
    // The run needs no window: a job made by hand, the real encoder, and the run's own reports.
    ProgramFolder program{ProgramFolder::WithProfile{}};
    QTemporaryDir save;
    QTemporaryDir still;
    const TConversionJob job = smallJob({m_inputs[0], m_clips.filePath(QStringLiteral("text.avi")), m_inputs[1]},
                                        save.filePath(QStringLiteral("out")), program.path(), still.path());

    TConversionRun run(job);
    QSignalSpy passes(&run, &TConversionRun::passStarted);
    QSignalSpy finished(&run, &TConversionRun::finished);
    run.start();
    QVERIFY(finished.wait(300000));
    const TRunReport report = finished.first().first().value<TRunReport>();

    QCOMPARE(passes.size(), 3);
    QCOMPARE(passes.at(1).at(0).toInt(), 1);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(report.results.size(), 3);
    QCOMPARE(report.results.at(0).outcome, TFileResult::Converted);
    QCOMPARE(report.results.at(1).outcome, TFileResult::Failed);
    QCOMPARE(report.failures().size(), 1);
    QVERIFY2(report.failures().first().reason.contains(QStringLiteral("Invalid data")),
             qPrintable(report.failures().first().reason));
    const QString output = QDir(job.SaveFolder).filePath(QStringLiteral("two.mp4"));
    QCOMPARE(report.results.at(2).OutputFile, output);
    // The last pass named the last file's two files.
    QCOMPARE(passes.last().at(2).toString(), m_inputs[1]);
    QCOMPARE(passes.last().at(3).toString(), output);
    const ProbedMedia probed = probeMedia(output);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.size(), QStringLiteral("640x480"));
    QCOMPARE(probed.audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("24000"));
    QVERIFY(!progressWindow());
}

void TestRealRun::damagedClipNamedWithTheEncodersReason()
{
    // The first 20 kB of a clip whose index comes at its end, beside a good clip whose name needs
    // quoting in the log; both in one two-pass run.
    const QString whole = m_clips.filePath(QStringLiteral("whole.mov"));
    const QString failure = makeTestClip(whole, 3);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const QString damaged = m_clips.filePath(QStringLiteral("damaged.mov"));
    writeFile(damaged, readBack(whole).left(20 * 1024));
    const QString good = m_clips.filePath(QStringLiteral("good clip.avi"));
    QVERIFY(QFile::copy(m_inputs[0], good));

    WindowRun w({damaged, good}, true, false);
    w.convert();
    const QTemporaryDir& save = w.save;
    const ModalBoxRecorder& boxes = w.boxes;

    const ProbedMedia probed = probeMedia(save.filePath(QStringLiteral("good clip.mp4")));
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));

    // The end message names the damaged clip alone, with what ffmpeg said about it.
    QCOMPARE(boxes.texts().size(), 1);
    // Its lines: the heading, the one file, where the log is.
    const QStringList message = boxes.texts().first().split(QLatin1Char('\n'));
    QCOMPARE(message.size(), 3);
    const QString prefix = QStringLiteral("damaged.mov: ");
    QVERIFY2(message[1].startsWith(prefix), qPrintable(message[1]));
    const QString reason = message[1].mid(prefix.size());
    // ffmpeg's line began with the input's path, which the name before it already gives.
    QCOMPARE(reason, QStringLiteral("Invalid data found when processing input"));

    // The log holds both passes of the good clip as shell lines, and the damaged clip's reason.
    const QString log = QString::fromUtf8(readBack(RunLog().path()));
    const QString command = QString::fromUtf8("コマンド: ");
    QStringList goodCommands;
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(command) && line.contains(QStringLiteral(" -i '") + good + QStringLiteral("' ")))
            goodCommands << line;
    }
    QCOMPARE(goodCommands.size(), 2);
    QVERIFY2(goodCommands[0].contains(QStringLiteral(" -pass 1 ")), qPrintable(goodCommands[0]));
    QVERIFY2(goodCommands[1].contains(QStringLiteral(" -pass 2 ")), qPrintable(goodCommands[1]));
    QVERIFY2(goodCommands[1].endsWith(QStringLiteral(" '") + save.filePath(QStringLiteral("good clip.mp4")) +
                                      QLatin1Char('\'')),
             qPrintable(goodCommands[1]));
    QVERIFY2(log.contains(reason), qPrintable(log));
    QVERIFY2(log.contains(QStringLiteral("moov atom not found")), qPrintable(log));
}

void TestRealRun::readOnlySaveFolderNamedAsTheReason()
{
    // Root writes into any folder, so the encoder runs as an ordinary user: a stand-in in the
    // application directory, which the run looks in first, hands every command to ffmpeg as
    // nobody.
    if (!runToEnd(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                              QStringLiteral("--clear-groups"), QStringLiteral("true")})
             .isEmpty())
        QSKIP("setpriv cannot run a program as nobody here (not root, or no such user): a read-only folder "
              "cannot be shown to a process that ignores permissions");
    QTemporaryDir application;
    const QString wrapper = application.filePath(QStringLiteral("ffmpeg"));
    writeFile(wrapper, "#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups '" +
                           QFile::encodeName(encoder()) + "' \"$@\"\n");
    QVERIFY(setMode(wrapper, 0755));

    // What nobody must reach: the input and the still folder; the save folder it may only read.
    QTemporaryDir shared;
    QVERIFY(setMode(shared.path(), 0755));
    const QString input = shared.filePath(QStringLiteral("clip.avi"));
    QVERIFY(QFile::copy(m_inputs[0], input));
    QVERIFY(setMode(input, 0644));
    const QString still = shared.filePath(QStringLiteral("still"));
    const QString save = shared.filePath(QStringLiteral("save"));
    QVERIFY(QDir().mkdir(still) && QDir().mkdir(save));
    QVERIFY(setMode(still, 0777));
    QVERIFY(setMode(save, 0555));

    TConversionRun run(smallJob({input}, save, application.path(), still));
    QSignalSpy finished(&run, &TConversionRun::finished);
    run.start();
    QVERIFY(finished.wait(300000));
    const TRunReport report = finished.first().first().value<TRunReport>();

    QCOMPARE(report.failures().size(), 1);
    const QString reason = report.failures().first().reason;
    QVERIFY2(reason.contains(QStringLiteral("Permission denied")) && reason.contains(QStringLiteral("clip.mp4")),
             qPrintable(reason));
    QVERIFY(QDir(save).isEmpty());
}

KAVETTA_TEST_MAIN(TestRealRun)
#include "test_real_run.moc"
