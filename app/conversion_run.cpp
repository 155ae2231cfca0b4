#include "conversion_run.h"

#include "command_lines.h"
#include "encoder_output.h"
#include "exceptions.h"
#include "file_names.h"
#include "files.h"
#include "paths.h"
#include "run_log.h"
#include "text_file.h"
#include "work_files.h"

#include <QDateTime>

namespace {

// The pause after the preview and after the thumbnail command; it ends early when the command
// has ended.
constexpr int kPictureWaitMilliseconds = 1000;

// The name an earlier thumbnail is kept under while a pass takes a new one.
const char* const kSetAsideSuffix = ".kavetta-before";

EncoderValues encoderValues(const TConversionJob& job, const QString& inputFile, const QString& outputFile)
{
    EncoderValues values;
    values.InputFile = inputFile;
    values.OutputFile = outputFile;
    values.VideoCodec = job.VideoCodec;
    values.AudioCodec = job.Preset.AudioCodec;
    values.FrameRate = job.FrameRate;
    values.VideoBitRate = job.VideoBitRate;
    values.AudioBitRate = job.AudioBitRate;
    values.SizePosition = job.SizePosition;
    values.SampleRatePosition = job.SampleRatePosition;
    values.TwoPass = job.PassCount == 2;
    return values;
}

// Whether the entry was made or changed since the first stamp was taken.
bool madeOrChanged(const std::optional<Platform::FileStamp>& before, const std::optional<Platform::FileStamp>& after)
{
    return after && (!before || *before != *after);
}

} // namespace

QString numberedFileName(const QString& path, int number)
{
    const QString extension = Platform::extractFileExt(path);
    return path.chopped(extension.size()) + QStringLiteral(" (%1)").arg(number) + extension;
}

QString failureReport(const QList<TFileResult>& failures, const QString& logFile)
{
    constexpr int kNamed = 10;
    QStringList lines{QString::fromUtf8("変換できなかったファイルがあります。")};
    for (const TFileResult& failure : failures.mid(0, kNamed)) {
        QString line = Platform::shownFileName(failure.InputFile);
        if (!failure.reason.isEmpty())
            line += QStringLiteral(": ") + Platform::displayFileName(failure.reason);
        lines << line;
    }
    if (failures.size() > kNamed)
        lines << QString::fromUtf8("ほか %1 件").arg(failures.size() - kNamed);
    if (!logFile.isEmpty())
        lines << QString::fromUtf8("詳しい記録: %1").arg(Platform::displayFileName(logFile));
    return lines.join(QLatin1Char('\n'));
}

QList<TFileResult> TRunReport::failures() const
{
    QList<TFileResult> failed;
    for (const TFileResult& result : results) {
        if (result.outcome == TFileResult::Failed)
            failed << result;
    }
    return failed;
}

TConversionRun::TConversionRun(TConversionJob job, QObject* parent) : QObject(parent), m_job(std::move(job)) {}

TConversionRun::~TConversionRun()
{
    // Never leave a child behind, whatever way the run was left.
    delete m_encoder.data();
    endPictures();
    removeWorkFolder();
}

const TRunReport& TConversionRun::Execute()
{
    if (m_executing || m_job.InputFiles.isEmpty())
        return m_report;
    m_executing = true;
    try {
        start();
        for (int index = 0; index < m_job.InputFiles.size() && !m_stopping; ++index)
            convertFile(index);
    } catch (const std::exception&) {
        m_report.aborted = true;
    }
    delete m_encoder.data();
    endPictures();
    if (m_log) {
        if (m_stopSignal != 0)
            m_log->runStopped(m_stopSignal);
        m_log->end(QDateTime::currentDateTime());
    }
    removeWorkFolder();
    m_executing = false;
    emit finished(m_report);
    return m_report;
}

void TConversionRun::start()
{
    emit started(int(m_job.InputFiles.size()));
    // A save folder may hold files that are listed too; converting another file must not
    // overwrite one of them.
    for (const QString& input : std::as_const(m_job.InputFiles)) {
        if (const auto identity = Platform::fileIdentity(input))
            m_inputs.insert(*identity);
    }

    if (m_job.SaveFolder.isEmpty())
        throw Exception(QString::fromUtf8("フォルダ名が空です"));
    // Whether it could be made shows later, as outputs that were not written.
    Platform::createFolders(m_job.SaveFolder);

    m_log = std::make_unique<RunLog>();
    m_log->begin(QDateTime::currentDateTime());
    m_report.logFile = m_log->path();

    // The encoder works in a folder of the run's own: two-pass log files land there, not in a
    // folder of the user's or one that may be read-only. Never in the current folder.
    m_workFolder = Platform::makePrivateFolder();
    if (m_workFolder.isEmpty() && Platform::createFolders(Platform::userCacheFolder()))
        m_workFolder = Platform::makePrivateFolder(Platform::userCacheFolder());
    if (m_workFolder.isEmpty()) {
        m_report.noWorkFolder = true;
        m_stopping = true;
        return;
    }
    // The user's cache folder may not exist yet; a writable program folder does.
    Platform::createFolders(m_job.StillFolder);
    m_program = Platform::findProgram(Platform::encoderProgramName(), m_job.ApplicationDirectory);
}

QString TConversionRun::outputFileFor(int index)
{
    // Both passes of a file write the same output; the name is settled at its first pass.
    if (index == m_outputIndex)
        return m_output;
    const QString natural = MakeOutputFile(m_state.InputFile, m_job.SaveFolder, m_job.Preset.Extension).OutputFile;
    QString output = natural;
    for (int number = 2; m_takenOutputs.contains(output) || isAnotherInput(output); ++number)
        output = numberedFileName(natural, number);
    m_takenOutputs.insert(output);
    m_outputIndex = index;
    m_output = output;
    return output;
}

bool TConversionRun::isAnotherInput(const QString& output) const
{
    // The file's own input is left to the same-file guard: it is not encoded at all.
    const auto identity = Platform::fileIdentity(output);
    return identity && m_inputs.contains(*identity) && !Platform::sameFile(output, m_state.InputFile);
}

void TConversionRun::convertFile(int index)
{
    const QString& item = m_job.InputFiles.at(index);
    // Folders are listed beside their files; there is nothing to convert in one.
    if (Platform::folderExists(item)) {
        m_report.results.append({item, QString(), TFileResult::PassedOver, QString()});
        return;
    }
    QString reason;
    PassEnd end = PassEnd::Done;
    // A cancelled first pass ends the file too: the second cannot work without the first's log.
    for (int pass = 1; pass <= m_job.PassCount && !m_stopping && end == PassEnd::Done; ++pass)
        end = convertPass(index, pass, reason);
    if (m_report.encoderMissing)
        return;
    TFileResult result{item, m_state.OutputFile, TFileResult::Converted, QString()};
    switch (end) {
    case PassEnd::Cancelled:
    case PassEnd::NotStarted:
        result.outcome = TFileResult::Cancelled;
        break;
    case PassEnd::Failed:
        result.outcome = TFileResult::Failed;
        result.reason = reason;
        break;
    case PassEnd::Done:
        if (const auto size = Platform::fileSize(m_state.OutputFile); !size || *size <= 0) {
            result.outcome = TFileResult::Failed;
            result.reason = noOutputReason();
        }
        break;
    }
    m_report.results.append(result);
}

TConversionRun::PassEnd TConversionRun::convertPass(int index, int pass, QString& reason)
{
    TRunState& state = m_state;
    state.InputFile = m_job.InputFiles.at(index);
    state.OutputFile = outputFileFor(index);
    if (Platform::sameFile(state.InputFile, state.OutputFile)) {
        reason = QString::fromUtf8("出力ファイルが入力ファイルそのものになります");
        return PassEnd::Failed;
    }
    const EncoderCommand command = MakeEncoderCommand(pass, encoderValues(m_job, state.InputFile, state.OutputFile));
    state.EncoderStartup = {m_program, command.arguments, m_workFolder};
    state.EncoderProcess = 0;
    emit passStarted(index, pass, state.InputFile, state.OutputFile);

    emit stillChanged(QImage());
    runPicture(MakePreviewCommand(state.InputFile, m_job.StillFolder).arguments);
    showStill();
    if (m_stopping)
        return PassEnd::NotStarted;

    // What the pass finds, so that a pass that does not finish takes back only what it wrote.
    const auto outputBefore = Platform::fileStamp(state.OutputFile);
    const bool takesThumbnail = m_job.Thumbnail && (m_job.PassCount == 1 || pass == 2);
    const QString thumbnail = ThumbnailFile(state.OutputFile);
    std::optional<Platform::FileStamp> thumbnailBefore;
    QString setAside;
    m_cancelMark = cmNoCancel;
    if (takesThumbnail) {
        // The output is to be replaced: its thumbnail from before makes way for the new one
        // (the thumbnail command never overwrites) and comes back if the pass does not finish.
        if (outputBefore && Platform::fileExists(thumbnail)) {
            setAside = thumbnail + QLatin1String(kSetAsideSuffix);
            if (!Platform::renameFile(thumbnail, setAside))
                setAside.clear();
        }
        thumbnailBefore = Platform::fileStamp(thumbnail);
        runPicture(MakeThumbnailCommand(state.InputFile, m_job.ThumbnailSecond, state.OutputFile).arguments);
    }
    const auto takeBackThumbnail = [&] {
        if (!takesThumbnail)
            return;
        endPictures(); // a thumbnail still being written would come back
        if (madeOrChanged(thumbnailBefore, Platform::fileStamp(thumbnail)))
            Platform::removeFile(thumbnail);
        if (!setAside.isEmpty())
            Platform::renameFile(setAside, thumbnail);
    };
    if (m_stopping) {
        takeBackThumbnail();
        return PassEnd::NotStarted;
    }

    auto encoder = std::make_unique<Platform::ChildProcess>();
    EncoderOutput errorText;
    const double passShare = 1.0 / m_job.PassCount;
    connect(encoder.get(), &Platform::ChildProcess::errorOutput, this, [&, index, pass](const QByteArray& bytes) {
        errorText.append(bytes);
        if (const auto fraction = errorText.fraction())
            emit progressChanged(index, (pass - 1 + *fraction) * passShare);
    });
    m_log->passStarted(
        {index + 1, pass, m_job.PassCount, state.InputFile, state.OutputFile, m_program, command.arguments});
    if (m_program.isEmpty() ||
        !encoder->start(m_program, command.arguments, m_workFolder, Platform::ChildProcess::ErrorOutput::Read)) {
        takeBackThumbnail();
        m_report.encoderMissing = true;
        m_stopping = true;
        return PassEnd::Failed;
    }
    m_encoder = encoder.get();
    state.EncoderProcess = encoder->processId();
    Platform::waitFor(*encoder, -1);
    state.EncoderProcess = 0;
    errorText.finish();
    const Platform::ExitStatus exit = encoder->exitStatus();
    m_log->passEnded(exit, errorText);

    // Only an encoder that the cancel really ended leaves a partial file to remove; when the
    // cancel failed the encoder may have finished, and its output stays. Of the output only
    // what this pass made or changed goes: a file the encoder had not yet touched stays.
    if (m_cancelMark == cmCancelled && exit.kind == Platform::ExitStatus::Kind::Signalled) {
        m_log->passCancelled();
        if (madeOrChanged(outputBefore, Platform::fileStamp(state.OutputFile)))
            Platform::removeFile(state.OutputFile);
        takeBackThumbnail();
        return PassEnd::Cancelled;
    }
    if (!exit.succeeded()) {
        reason = failureReason(errorText.reasonLine(), exit);
        // The end message names the file already; ffmpeg's own line often starts with it again.
        const QString ownPrefix = state.InputFile + QStringLiteral(": ");
        if (reason.startsWith(ownPrefix) && reason.size() > ownPrefix.size())
            reason = reason.mid(ownPrefix.size());
        takeBackThumbnail();
        return PassEnd::Failed;
    }
    if (!setAside.isEmpty())
        Platform::removeFile(setAside);
    return PassEnd::Done;
}

void TConversionRun::runPicture(const QStringList& arguments)
{
    // Without an encoder there is nothing to start; the pass then finds no still.
    if (m_program.isEmpty())
        return;
    auto* picture = new Platform::ChildProcess(this);
    if (!picture->start(m_program, arguments, m_workFolder)) {
        delete picture;
        return;
    }
    connect(picture, &Platform::ChildProcess::finished, picture, &QObject::deleteLater);
    m_pictures.removeIf([](const QPointer<Platform::ChildProcess>& ended) { return ended.isNull(); });
    m_pictures.append(picture);
    // A picture not ready by then is left to finish beside the run.
    Platform::waitFor(*picture, kPictureWaitMilliseconds);
}

void TConversionRun::showStill()
{
    const QString still = PreviewStillFile(m_job.StillFolder);
    if (!Platform::fileExists(still))
        return;
    // A still that does not read as a picture (not written to its end yet) is passed over.
    QImage picture;
    if (const auto bytes = Platform::readFileBytes(still); bytes && picture.loadFromData(*bytes))
        emit stillChanged(picture);
    Platform::removeFile(still);
}

bool TConversionRun::terminateEncoder()
{
    // A second request (a second click, the window's close after a signal) finds the encoder
    // ended by the first and not yet reaped: the cancel has worked, and it must stay so, or the
    // partial output would be kept.
    if (m_cancelMark == cmCancelled && m_state.EncoderProcess != 0)
        return true;
    const bool terminated = Platform::terminateProcessById(m_state.EncoderProcess);
    m_cancelMark = terminated ? cmCancelled : cmCancelFailed;
    return terminated;
}

void TConversionRun::cancelEncoder()
{
    if (!terminateEncoder())
        emit cancelFailed();
}

void TConversionRun::requestClose(int signalNumber)
{
    m_report.closeRequested = true;
    m_stopping = true;
    if (signalNumber != 0)
        m_stopSignal = signalNumber;
    terminateEncoder();
    // A pause waiting for a picture ends at once.
    for (const auto& picture : std::as_const(m_pictures)) {
        if (picture)
            picture->kill();
    }
}

void TConversionRun::endPictures()
{
    for (const auto& picture : std::as_const(m_pictures))
        delete picture.data();
    m_pictures.clear();
}

void TConversionRun::removeWorkFolder()
{
    if (!m_workFolder.isEmpty())
        Platform::removeFolderTree(m_workFolder);
    m_workFolder.clear();
}
