// A whole conversion run with the real ffmpeg against the same commands run one after another
// from a shell script: a dozen short clips, each with its preview, its thumbnail and its encoder
// pass. The two take turns for a few rounds (3, or the number given); the times and their ratio
// are printed.
#include "bench_common.h"
#include "command_lines.h"
#include "conversion_run.h"
#include "programs.h"
#include "run_log.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kClips = 12;
// Past the preview's 5 s, so that every preview has a picture to write.
constexpr int kClipSeconds = 6;
constexpr int kRounds = 3;

// A clip of test picture and tone, as a camera or a screen recorder leaves one: small, with
// sound, in another container and codec than the output.
bool makeClip(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=30"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:sample_rate=44100"),
                  QStringLiteral("-t"), QString::number(kClipSeconds), QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                  QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"), QStringLiteral("-y"), path});
    ffmpeg.closeWriteChannel();
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

TConversionJob makeJob(const QStringList& clips, const QString& saveFolder, const QString& programFolder,
                       const QString& stillFolder)
{
    TConversionJob job;
    job.InputFiles = clips;
    job.SaveFolder = saveFolder;
    job.Encoding.PictureSize = QStringLiteral("640x480");
    job.Encoding.FrameRate = 30;
    job.Encoding.VideoBitRate = 1024;
    job.Encoding.AudioBitRate = 128;
    job.Encoding.SampleRate = 44100;
    job.Encoding.PassCount = 1;
    job.Thumbnail = true;
    job.ThumbnailSecond = 1;
    job.ApplicationDirectory = programFolder; // holds no encoder: the one on PATH is used
    job.StillFolder = stillFolder;
    return job;
}

// The processor time of this program and of its children that have been waited for, in seconds.
double processorSeconds()
{
    double seconds = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        seconds += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return seconds;
}

// Wall-clock and processor time of one timed whole.
struct Timing
{
    double wall = 0;
    double processor = 0;
};

class Stopwatch
{
public:
    Stopwatch() : m_processor(processorSeconds()) { m_timer.start(); }
    Timing elapsed() const { return {double(m_timer.nsecsElapsed()) / 1e9, processorSeconds() - m_processor}; }

private:
    QElapsedTimer m_timer;
    double m_processor;
};

// An encoder pass as the run started it.
struct StartedPass
{
    QString input;
    QString output;
    QString program;
    QStringList arguments;
};

struct RunResult
{
    Timing time;
    QList<StartedPass> passes;
    QString problem; // empty when every file converted and the log names what was started
};

RunResult timeRun(const TConversionJob& job)
{
    RunResult result;
    TConversionRun run(job);
    const QString program = Platform::findProgram(Platform::encoderProgramName(), job.ApplicationDirectory);
    QObject::connect(&run, &TConversionRun::passStarted,
                     [&](int, int pass, const QString& input, const QString& output) {
                         result.passes.append(
                             {input, output, program, MakeEncoderCommand(pass, job.Encoding, input, output).arguments});
                     });
    TRunReport report;
    QEventLoop loop;
    QObject::connect(&run, &TConversionRun::finished, [&](const TRunReport& ended) {
        report = ended;
        loop.quit();
    });
    const Stopwatch stopwatch;
    run.start();
    loop.exec();
    result.time = stopwatch.elapsed();

    for (const TFileResult& file : report.results) {
        if (file.outcome != TFileResult::Converted || !QFileInfo::exists(ThumbnailFile(file.OutputFile)))
            result.problem =
                QStringLiteral("%1 was not converted with its thumbnail: %2").arg(file.InputFile, file.reason);
    }
    // The replay is only fair when it repeats what the run really started: the run log's commands.
    QFile log(report.logFile);
    QStringList logged;
    if (log.open(QIODevice::ReadOnly)) {
        const QString prefix = QString::fromUtf8("コマンド: ");
        for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                logged << line.mid(prefix.size());
        }
    }
    QStringList started;
    for (const StartedPass& pass : std::as_const(result.passes))
        started << shellQuoted(QStringList{pass.program} + pass.arguments);
    if (logged != started)
        result.problem = QStringLiteral("the run log does not name the commands the run started");
    if (result.passes.size() != job.InputFiles.size())
        result.problem = QStringLiteral("%1 passes for %2 files").arg(result.passes.size()).arg(job.InputFiles.size());
    return result;
}

// The passes' commands as the run gives them, one after another: the preview (its still removed
// after, as the run removes it once shown), the thumbnail, the encoder. Outputs go to `scratch`.
QByteArray replayScript(const QList<StartedPass>& passes, const TConversionJob& job, const QString& scratch)
{
    QStringList lines{QStringLiteral("exec </dev/null"), QStringLiteral("cd ") + shellQuoted({scratch})};
    for (const StartedPass& pass : passes) {
        const QString& program = pass.program;
        const QString output = QDir(scratch).filePath(QFileInfo(pass.output).fileName());
        QStringList encoder = pass.arguments;
        encoder.replace(encoder.lastIndexOf(pass.output), output);
        lines << shellQuoted(QStringList{program} + MakePreviewCommand(pass.input, scratch).arguments) +
                     QStringLiteral(" 2>/dev/null")
              << QStringLiteral("rm -f ") + shellQuoted({PreviewStillFile(scratch)})
              << shellQuoted(QStringList{program} +
                             MakeThumbnailCommand(pass.input, job.ThumbnailSecond, output).arguments) +
                     QStringLiteral(" 2>/dev/null")
              << shellQuoted(QStringList{program} + encoder) + QStringLiteral(" 2>>encoder.err");
    }
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

Timing timeScript(const QString& scriptFile, int files, const QString& scratch, QString& problem)
{
    const Stopwatch stopwatch;
    const int exit = QProcess::execute(QStringLiteral("/bin/sh"), {scriptFile});
    const Timing time = stopwatch.elapsed();
    const int outputs = int(QDir(scratch).entryList({QStringLiteral("*.mp4")}, QDir::Files).size());
    const int thumbnails = int(QDir(scratch).entryList({QStringLiteral("*.jpg")}, QDir::Files).size());
    if (exit != 0 || outputs != files || thumbnails != files)
        problem = QStringLiteral("the script exited %1 with %2 outputs and %3 thumbnails")
                      .arg(exit)
                      .arg(outputs)
                      .arg(thumbnails);
    return time;
}

} // namespace

int main(int argc, char** argv)
{
    // The run writes its log in the user's cache folder: keep the real one untouched.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRounds;

    QTemporaryDir clips;
    QTemporaryDir program;
    QTemporaryDir still;
    QStringList inputs;
    for (int i = 1; i <= kClips; ++i) {
        const QString clip = clips.filePath(QStringLiteral("clip%1.avi").arg(i, 2, 10, QLatin1Char('0')));
        if (!makeClip(clip)) {
            std::fprintf(stderr, "ffmpeg could not make the clips\n");
            return 1;
        }
        inputs << clip;
    }

    std::printf("%d clips of %d s (320x240 mpeg4, pcm sound) to mp4/libx264/aac 640x480, single pass, "
                "with thumbnails:\n",
                kClips, kClipSeconds);
    std::printf("%8s %10s %10s %8s %12s %12s\n", "round", "run s", "script s", "ratio", "run cpu s", "script cpu s");
    std::vector<double> runs;
    std::vector<double> scripts;
    QList<StartedPass> started;
    for (int round = 1; round <= rounds; ++round) {
        QTemporaryDir save;
        QTemporaryDir scratch;
        const TConversionJob job = makeJob(inputs, save.path(), program.path(), still.path());
        // The script replays what the run started, so the first round runs first; after that
        // they take turns at going first, so a load that comes and goes falls on both alike.
        RunResult run;
        Timing script;
        QString problem;
        const auto timeReplay = [&](const QList<StartedPass>& passes) {
            const QString scriptFile = program.filePath(QStringLiteral("replay.sh"));
            QFile file(scriptFile);
            if (!file.open(QIODevice::WriteOnly) || file.write(replayScript(passes, job, scratch.path())) < 0) {
                problem = QStringLiteral("the script could not be written");
                return;
            }
            file.close();
            script = timeScript(scriptFile, kClips, scratch.path(), problem);
        };
        if (round % 2 == 0 && !started.isEmpty()) {
            timeReplay(started);
            run = timeRun(job);
        } else {
            run = timeRun(job);
            if (run.problem.isEmpty())
                timeReplay(run.passes);
        }
        if (!run.problem.isEmpty()) {
            std::fprintf(stderr, "run: %s\n", qPrintable(run.problem));
            return 1;
        }
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "script: %s\n", qPrintable(problem));
            return 1;
        }
        started = run.passes;
        runs.push_back(run.time.wall);
        scripts.push_back(script.wall);
        std::printf("%8d %10.2f %10.2f %8.2f %12.2f %12.2f\n", round, run.time.wall, script.wall,
                    run.time.wall / script.wall, run.time.processor, script.processor);
        std::fflush(stdout);
    }
    const double runMin = *std::min_element(runs.begin(), runs.end());
    const double scriptMin = *std::min_element(scripts.begin(), scripts.end());
    std::printf("%8s %10.2f %10.2f %8.2f\n", "min", runMin, scriptMin, runMin / scriptMin);
    std::printf("%8s %10.2f %10.2f %8.2f\n", "median", median(runs), median(scripts), median(runs) / median(scripts));
    return 0;
}
