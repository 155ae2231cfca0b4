#include "conversion_run.h"

#include "application.h"
#include "command_lines.h"
#include "exceptions.h"
#include "file_names.h"
#include "files.h"
#include "paths.h"
#include "text_file.h"
#include "work_files.h"

namespace {

int& pauseSetting()
{
    static int milliseconds = 1000;
    return milliseconds;
}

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

} // namespace

int runPauseMilliseconds()
{
    return pauseSetting();
}

void setRunPauseMilliseconds(int milliseconds)
{
    pauseSetting() = milliseconds;
}

QString numberedFileName(const QString& path, int number)
{
    const QString extension = Platform::extractFileExt(path);
    return path.chopped(extension.size()) + QStringLiteral(" (%1)").arg(number) + extension;
}

QString failureReport(const QStringList& fileNames)
{
    constexpr int kNamed = 10;
    QStringList lines{QString::fromUtf8("変換できなかったファイルがあります。")};
    lines += fileNames.mid(0, kNamed);
    if (fileNames.size() > kNamed)
        lines << QString::fromUtf8("ほか %1 件").arg(fileNames.size() - kNamed);
    return lines.join(QLatin1Char('\n'));
}

QStringList TRunReport::notConverted() const
{
    QStringList names;
    for (const TFileResult& result : results) {
        if (result.outcome == TFileResult::Failed)
            names << Platform::shownFileName(result.InputFile);
    }
    return names;
}

TConversionRun::TConversionRun(TConversionJob job, QObject* parent) : QObject(parent), m_job(std::move(job)) {}

TConversionRun::~TConversionRun()
{
    // Never leave an encoder behind, whatever way the run was left.
    stopEncoder();
    removeWorkFolder();
}

const TRunReport& TConversionRun::Execute()
{
    if (m_job.InputFiles.isEmpty())
        return m_report;
    try {
        start();
        for (int index = 0; index < m_job.InputFiles.size() && !m_stopping; ++index)
            convertFile(index);
    } catch (const std::exception&) {
        stopEncoder();
        m_report.aborted = true;
    }
    removeWorkFolder();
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

    // The encoder works in a folder of the run's own: two-pass log files land there, not in a
    // folder of the user's or one that may be read-only.
    m_workFolder = Platform::makePrivateFolder();
    // The user's cache folder may not exist yet; a writable program folder does.
    Platform::createFolders(m_job.StillFolder);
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
        m_report.results.append({item, QString(), TFileResult::PassedOver});
        return;
    }
    bool failed = false;
    bool cancelled = false;
    for (int pass = 1; pass <= m_job.PassCount && !m_stopping; ++pass) {
        if (!convertPass(index, pass, cancelled)) {
            failed = true;
            break;
        }
    }
    if (m_report.encoderMissing)
        return;
    if (!cancelled && !failed) {
        const auto size = Platform::fileSize(m_state.OutputFile);
        failed = !size || *size <= 0;
    }
    const TFileResult::Outcome outcome =
        cancelled ? TFileResult::Cancelled : (failed ? TFileResult::Failed : TFileResult::Converted);
    m_report.results.append({item, m_state.OutputFile, outcome});
}

// One pass; false when the file is not converted (its own output would overwrite it, or the
// encoder failed). A cancel by the user is not a failure.
bool TConversionRun::convertPass(int index, int pass, bool& cancelled)
{
    TRunState& state = m_state;
    state.InputFile = m_job.InputFiles.at(index);
    state.OutputFile = outputFileFor(index);
    if (Platform::sameFile(state.InputFile, state.OutputFile))
        return false;
    emit passStarted(index, pass, state.InputFile, state.OutputFile);

    const EncoderCommand command = MakeEncoderCommand(pass, encoderValues(m_job, state.InputFile, state.OutputFile));
    const QString program = Platform::findProgram(Platform::encoderProgramName(), m_job.ApplicationDirectory);
    const QString shellProgram = program.isEmpty() ? Platform::encoderProgramName() : program;

    emit stillChanged(QImage());
    Platform::startDetached(shellProgram, MakePreviewCommand(state.InputFile, m_job.StillFolder).arguments,
                            m_workFolder);
    Platform::pause(runPauseMilliseconds());
    showStill();

    m_cancelMark = cmNoCancel;
    if (m_job.Thumbnail && (m_job.PassCount == 1 || pass == 2)) {
        Platform::startDetached(
            shellProgram, MakeThumbnailCommand(state.InputFile, m_job.ThumbnailSecond, state.OutputFile).arguments,
            m_workFolder);
        Platform::pause(runPauseMilliseconds());
    }

    state.EncoderStartup = {program, command.arguments, m_workFolder};
    state.EncoderProcess = {};
    if (!program.isEmpty())
        state.EncoderProcess = Platform::startProcess(program, command.arguments, m_workFolder);
    if (!state.EncoderProcess.valid()) {
        m_report.encoderMissing = true;
        m_stopping = true;
        return false;
    }
    while (Platform::waitForProcess(state.EncoderProcess, 60) == Platform::WaitResult::TimedOut)
        Framework::processMessages();

    const Platform::ExitStatus exit = state.EncoderProcess.exit;
    Platform::closeProcess(state.EncoderProcess);
    // Only an encoder that the cancel really ended leaves a partial file to remove; when the
    // cancel failed the encoder may have finished, and its output stays.
    const bool killed = m_cancelMark == cmCancelled && exit.kind == Platform::ExitStatus::Kind::Signalled;
    if (killed) {
        Platform::removeFile(state.OutputFile);
        cancelled = true;
        return true;
    }
    return exit.succeeded();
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
    const bool terminated = Platform::terminateProcessById(m_state.EncoderProcess.processId);
    m_cancelMark = terminated ? cmCancelled : cmCancelFailed;
    return terminated;
}

void TConversionRun::cancelEncoder()
{
    if (!terminateEncoder())
        emit cancelFailed();
}

void TConversionRun::requestClose()
{
    m_report.closeRequested = true;
    m_stopping = true;
    terminateEncoder();
}

void TConversionRun::stopEncoder()
{
    if (!m_state.EncoderProcess.valid())
        return;
    Platform::terminateProcess(m_state.EncoderProcess);
    Platform::waitForProcess(m_state.EncoderProcess, -1);
    Platform::closeProcess(m_state.EncoderProcess);
}

void TConversionRun::removeWorkFolder()
{
    if (!m_workFolder.isEmpty())
        Platform::removeFolderTree(m_workFolder);
    m_workFolder.clear();
}
