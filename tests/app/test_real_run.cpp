// Whole runs with the real ffmpeg on generated clips, through the start button.
#include "command_lines.h"
#include "conversion_run.h"
#include "fade_button.h"
#include "main_form.h"
#include "main_window.h"
#include "media.h"
#include "program_folder.h"
#include "progress_form.h"
#include "recorders.h"
#include "standard_controls.h"
#include "test_main.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

class TestRealRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void converts_data();
    void converts();
    void jobWithoutWindow();

private:
    QTemporaryDir m_clips;
    QStringList m_inputs;
};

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
    ProgramFolder program{ProgramFolder::WithProfile{}};
    TMainForm1 form(program.programFile());
    QTemporaryDir save;
    ModalBoxRecorder boxes;
    BeepCounter beeps;
    readyToRun(form, program, save.path());
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(twoPass);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(true);
    auto* list = form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    list->addItems(m_inputs);
    if (!twoPass)
        list->addItems({m_clips.filePath(QStringLiteral("text.avi")), m_clips.filePath(QStringLiteral("damaged.avi"))});
    auto* start = form.findChild<TPCVFadeButton*>(QStringLiteral("Button10"));
    start->setEnabled(true);
    form.show();

    // What the progress window shows while each encoder works.
    int stills = 0;
    int waits = 0;
    QStringList thumbnailsDuringPass1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const TConversionRun* run = currentRun(form);
        if (!progressWindow() || !run || run->State().EncoderProcess == 0)
            return;
        const TRunState& state = run->State();
        ++waits;
        if (!progressWindow()->Image1->pixmap().isNull())
            ++stills;
        if (twoPass && state.EncoderStartup.arguments.contains(QStringLiteral("-an")) &&
            QFileInfo::exists(ThumbnailFile(state.OutputFile)))
            thumbnailsDuringPass1 << state.OutputFile;
    });
    watch.start(20);
    QTest::mouseClick(start, Qt::LeftButton);
    watch.stop();

    QVERIFY(waits > 0);
    QVERIFY(stills > 0);
    QVERIFY(thumbnailsDuringPass1.isEmpty()); // in two-pass mode the thumbnail comes with pass 2
    QVERIFY(form.isEnabled());
    QTRY_VERIFY(!progressWindow());
    for (const QString& input : m_inputs) {
        const QString output = MakeOutputFile(input, save.path(), QStringLiteral("mp4")).OutputFile;
        const ProbedMedia probed = probeMedia(output);
        QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
        QCOMPARE(probed.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("h264"));
        QCOMPARE(probed.size(), QStringLiteral("960x720"));
        QTRY_VERIFY_WITH_TIMEOUT(probeMedia(ThumbnailFile(output)).size() == QStringLiteral("160x120"), 20000);
    }
    // The still was shown and deleted; two-pass logs stayed in the run's own folder.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(program.filePath(QStringLiteral("_thumb.jpg"))), 5000);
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
    TConversionJob job;
    job.InputFiles = {m_inputs[0], m_clips.filePath(QStringLiteral("text.avi")), m_inputs[1]};
    job.SaveFolder = save.filePath(QStringLiteral("out"));
    job.Preset = TPreset::fromLine(QStringLiteral("\"Small\",MP4,640x480,LIBX264,15fps,300kbps,aac,24000Hz,64kbps"));
    job.VideoCodec = QStringLiteral("LIBX264");
    job.FrameRate = 15;
    job.VideoBitRate = 300;
    job.AudioBitRate = 64;
    job.SizePosition = 0;
    job.SampleRatePosition = 2;
    job.ApplicationDirectory = program.path();
    job.StillFolder = still.path();

    TConversionRun run(job);
    QSignalSpy passes(&run, &TConversionRun::passStarted);
    QSignalSpy finished(&run, &TConversionRun::finished);
    const TRunReport& report = run.Execute();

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
    // After the run its state names the last pass's files.
    QCOMPARE(run.State().InputFile, m_inputs[1]);
    QCOMPARE(run.State().OutputFile, output);
    const ProbedMedia probed = probeMedia(output);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.size(), QStringLiteral("640x480"));
    QCOMPARE(probed.audio.value(QStringLiteral("sample_rate")).toString(), QStringLiteral("24000"));
    QVERIFY(!progressWindow());
}

KAVETTA_TEST_MAIN(TestRealRun)
#include "test_real_run.moc"
