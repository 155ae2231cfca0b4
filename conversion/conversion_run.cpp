#include "conversion_run.h"

#include "child_process.h"
#include "command_lines.h"
#include "encoder_output.h"
#include "file_names.h"
#include "files.h"
#include "output_journal.h"
#include "paths.h"
#include "programs.h"
#include "run_log.h"
#include "text_file.h"
#include "work_files.h"

#include <QDateTime>

namespace {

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

TConversionRun::TConversionRun(TConversionJob job, QObject* parent) : QObject(parent), m_job(std::move(job))
{
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &TConversionRun::pictureWaitOver);
}

TConversionRun::~TConversionRun()
{
    // Never leave a child behind, whatever way the run was left, nor a file half replaced.
    delete m_encoder.data();
    endPictures();
    if (m_step >= Step::PassStarting && m_step <= Step::Encoding)
        takeBack();
    removeWorkFolder();
}

bool TConversionRun::isRunning() const
{
    return m_step != Step::Idle && m_step != Step::Ended;
}

void TConversionRun::start()
{
    if (m_step != Step::Idle || m_job.InputFiles.isEmpty())
        return;
    m_step = Step::Starting;
    // The first step comes from the event loop, so whoever started the run has connected to
    // it and returned before anything is reported.
    QMetaObject::invokeMethod(this, &TConversionRun::begin, Qt::QueuedConnection);
}

void TConversionRun::begin()
{
    emit started(int(m_job.InputFiles.size()));
    prepare();
    nextFile();
}

void TConversionRun::prepare()
{
    // A save folder may hold files that are listed too; converting another file must not
    // overwrite one of them.
    for (const QString& input : std::as_const(m_job.InputFiles)) {
        if (const auto identity = Platform::fileIdentity(input))
            m_inputs.insert(*identity);
    }
    if (m_job.SaveFolder.isEmpty()) {
        m_report.aborted = true;
        m_stopping = true;
        return;
    }
    // Whether it could be made shows later, as outputs that were not written.
    Platform::createFolders(m_job.SaveFolder);

    m_log = std::make_unique<RunLog>();
    m_log->begin(QDateTime::currentDateTime());
    m_report.logFile = m_log->path();
    m_journal = std::make_unique<TOutputJournal>();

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

void TConversionRun::nextFile()
{
    // Folders are listed beside their files; there is nothing to convert in one.
    int index = m_file.index + 1;
    for (; !m_stopping && index < m_job.InputFiles.size(); ++index) {
        const QString& item = m_job.InputFiles.at(index);
        if (!Platform::folderExists(item))
            break;
        m_report.results.append({item, QString(), TFileResult::PassedOver, QString()});
        m_log->itemNotConverted(index + 1, item, QString::fromUtf8("フォルダです"));
    }
    if (m_stopping || index >= m_job.InputFiles.size()) {
        finish();
        return;
    }
    m_step = Step::PassStarting;
    m_file = CurrentFile();
    m_file.index = index;
    m_file.InputFile = m_job.InputFiles.at(index);
    // A pipe, a socket or a device would hold the encoder as long as nobody writes to it.
    if (!Platform::isRegularFile(m_file.InputFile) && Platform::fileExists(m_file.InputFile)) {
        refuseFile(QString::fromUtf8("通常のファイルではありません"));
        return;
    }
    m_file.OutputFile = outputFileFor(m_file.InputFile);
    // Numbered clear of every listed input, the output can only be its own input by a name the
    // list did not know when the run began: never opened for writing, all the same.
    if (Platform::sameFile(m_file.InputFile, m_file.OutputFile)) {
        refuseFile(QString::fromUtf8("出力ファイルが入力ファイルそのものになります"));
        return;
    }
    // An older file of the output's name waits beside it until the new one is finished; the
    // passes write into an empty file of the run's own.
    const TOutputJournal::SetAside aside = m_journal->setAside(m_file.OutputFile, true);
    if (!aside.reason.isEmpty()) {
        refuseFile(aside.reason);
        return;
    }
    m_file.outputSetAside = !aside.path.isEmpty();
    m_file.outputBefore = Platform::fileStamp(m_file.OutputFile);
    beginPass(1);
}

void TConversionRun::refuseFile(const QString& reason)
{
    m_log->itemNotConverted(m_file.index + 1, m_file.InputFile, reason);
    endFile(TFileResult::Failed, reason);
}

QString TConversionRun::outputFileFor(const QString& inputFile)
{
    const QString natural = MakeOutputFile(inputFile, m_job.SaveFolder, m_job.Encoding.Extension);
    QString output = natural;
    for (int number = 2; m_takenOutputs.contains(output) || isInput(output); ++number)
        output = numberedFileName(natural, number);
    m_takenOutputs.insert(output);
    return output;
}

bool TConversionRun::isInput(const QString& output) const
{
    // Its own input too: "a.mp4" converted into its own folder becomes "a (2).mp4".
    const auto identity = Platform::fileIdentity(output);
    return identity && m_inputs.contains(*identity);
}

void TConversionRun::beginPass(int pass)
{
    m_step = Step::PassStarting;
    m_file.pass = pass;
    emit passStarted(m_file.index, pass, m_file.InputFile, m_file.OutputFile);
    emit stillChanged(QByteArray());
    if (fileOver()) {
        endFile(TFileResult::Cancelled);
        return;
    }
    startPicture(MakePreviewCommand(m_file.InputFile, m_job.StillFolder).arguments, Step::Preview,
                 &TConversionRun::previewEnded);
}

void TConversionRun::startPicture(const QStringList& arguments, Step step, void (TConversionRun::*next)())
{
    m_step = step;
    m_afterPicture = next;
    // Without an encoder there is nothing to start; the step then finds no picture.
    Platform::ChildProcess* picture = nullptr;
    if (!m_program.isEmpty()) {
        picture = new Platform::ChildProcess(this);
        if (!picture->start(m_program, arguments, m_workFolder)) {
            delete picture;
            picture = nullptr;
        }
    }
    if (!picture) {
        pictureWaitOver();
        return;
    }
    // A picture not ready when the pause is over is left to finish beside the run.
    connect(picture, &Platform::ChildProcess::finished, picture, &QObject::deleteLater);
    connect(picture, &Platform::ChildProcess::finished, this, [this, picture] {
        if (m_picture == picture)
            pictureWaitOver();
    });
    m_pictures.removeIf([](const QPointer<Platform::ChildProcess>& ended) { return ended.isNull(); });
    m_pictures.append(picture);
    m_picture = picture;
    m_pause.start(kPictureWaitMilliseconds);
}

void TConversionRun::pictureWaitOver()
{
    m_pause.stop();
    m_picture = nullptr;
    if (const auto next = std::exchange(m_afterPicture, nullptr))
        (this->*next)();
}

void TConversionRun::previewEnded()
{
    showStill();
    if (fileOver()) {
        endFile(TFileResult::Cancelled);
        return;
    }
    const int passCount = m_job.Encoding.PassCount;
    m_file.takesThumbnail = m_job.Thumbnail && (passCount == 1 || m_file.pass == 2);
    if (!m_file.takesThumbnail) {
        startEncoder();
        return;
    }
    // An older output is being replaced: its thumbnail from before makes way for the new one
    // (the thumbnail command never overwrites) and comes back if the file does not convert.
    // One that cannot be set aside stays, and no new one is made.
    const QString thumbnail = ThumbnailFile(m_file.OutputFile);
    if (m_file.outputSetAside)
        m_file.thumbnailSetAside = !m_journal->setAside(thumbnail, false).path.isEmpty();
    m_file.thumbnailBefore = Platform::fileStamp(thumbnail);
    startPicture(MakeThumbnailCommand(m_file.InputFile, m_job.ThumbnailSecond, m_file.OutputFile).arguments,
                 Step::Thumbnail, &TConversionRun::thumbnailEnded);
}

void TConversionRun::thumbnailEnded()
{
    if (fileOver()) {
        endFile(TFileResult::Cancelled);
        return;
    }
    startEncoder();
}

void TConversionRun::showStill()
{
    const QString still = PreviewStillFile(m_job.StillFolder);
    if (!Platform::fileExists(still))
        return;
    const auto bytes = Platform::readFileBytes(still);
    Platform::removeFile(still);
    if (bytes && !bytes->isEmpty())
        emit stillChanged(*bytes);
}

void TConversionRun::startEncoder()
{
    const int pass = m_file.pass;
    const TEncoding& encoding = m_job.Encoding;
    const EncoderCommand command = MakeEncoderCommand(pass, encoding, m_file.InputFile, m_file.OutputFile);
    m_log->passStarted({m_file.index + 1, pass, encoding.PassCount, m_file.InputFile, m_file.OutputFile, m_program,
                        command.arguments});
    auto* encoder = new Platform::ChildProcess(this);
    if (m_program.isEmpty() ||
        !encoder->start(m_program, command.arguments, m_workFolder, Platform::ChildProcess::Capture::StandardError)) {
        delete encoder;
        m_report.encoderMissing = true;
        m_stopping = true;
        endFile(TFileResult::Failed);
        return;
    }
    m_step = Step::Encoding;
    m_encoder = encoder;
    m_errorText = std::make_unique<EncoderOutput>();
    const int index = m_file.index;
    const double passShare = 1.0 / encoding.PassCount;
    connect(encoder, &Platform::ChildProcess::output, this, [this, index, pass, passShare](const QByteArray& bytes) {
        m_errorText->append(bytes);
        if (const auto fraction = m_errorText->fraction())
            emit progressChanged(index, (pass - 1 + *fraction) * passShare);
    });
    connect(encoder, &Platform::ChildProcess::finished, this, &TConversionRun::encoderEnded);
}

void TConversionRun::encoderEnded(const Platform::ExitStatus& exit)
{
    if (m_encoder)
        m_encoder->deleteLater();
    m_encoder = nullptr;
    m_errorText->finish();
    m_log->passEnded(exit, *m_errorText);
    // Only an encoder that the cancel really ended leaves a partial file to take back; one that
    // had finished its work before the cancel came has left a whole output.
    if (m_file.cancelled && exit.kind == Platform::ExitStatus::Kind::Signalled) {
        m_log->passCancelled();
        endFile(TFileResult::Cancelled);
        return;
    }
    if (!exit.succeeded()) {
        QString reason = failureReason(m_errorText->reasonLine(), exit);
        // The end message names the file already; ffmpeg's own line often starts with it again.
        const QString ownPrefix = m_file.InputFile + QStringLiteral(": ");
        if (reason.startsWith(ownPrefix) && reason.size() > ownPrefix.size())
            reason = reason.mid(ownPrefix.size());
        endFile(TFileResult::Failed, reason);
        return;
    }
    // A first pass is no result: a file over after it is taken back.
    if (m_file.pass < m_job.Encoding.PassCount) {
        if (fileOver())
            endFile(TFileResult::Cancelled);
        else
            beginPass(m_file.pass + 1);
        return;
    }
    endFile(TFileResult::Converted);
}

void TConversionRun::endFile(TFileResult::Outcome outcome, const QString& reason)
{
    m_step = Step::BetweenFiles;
    m_pause.stop();
    m_afterPicture = nullptr;
    m_picture = nullptr;
    TFileResult result{m_file.InputFile, m_file.OutputFile, outcome, reason};
    if (outcome == TFileResult::Converted) {
        if (const auto size = Platform::fileSize(m_file.OutputFile); !size || *size <= 0) {
            result.outcome = TFileResult::Failed;
            result.reason = noOutputReason();
        }
    }
    // Only a finished last pass is a result: on every other end the older files come back.
    if (result.outcome == TFileResult::Converted) {
        if (m_file.outputSetAside)
            m_journal->letGo(m_file.OutputFile);
        if (m_file.thumbnailSetAside)
            m_journal->letGo(ThumbnailFile(m_file.OutputFile));
    } else {
        takeBack();
    }
    // A run whose encoder cannot be started says so once, not for every file.
    if (!m_report.encoderMissing)
        m_report.results.append(result);
    // The next file begins from the event loop: a cancel or stop asked for meanwhile is seen
    // there, and a long list of files that end at once never deepens the stack.
    QMetaObject::invokeMethod(this, &TConversionRun::nextFile, Qt::QueuedConnection);
}

void TConversionRun::takeBack()
{
    // A file refused before its first pass has written nothing (and its output may even be
    // its own input).
    if (m_file.pass == 0)
        return;
    takeBackThumbnail();
    // The passes wrote into the run's own file, which the older one now replaces; without an
    // older file, only what the passes made or changed goes.
    if (m_file.outputSetAside)
        m_journal->putBack(m_file.OutputFile);
    else if (madeOrChanged(m_file.outputBefore, Platform::fileStamp(m_file.OutputFile)))
        Platform::removeFile(m_file.OutputFile);
    m_file.outputSetAside = false;
}

void TConversionRun::takeBackThumbnail()
{
    if (!m_file.takesThumbnail)
        return;
    endPictures(); // a thumbnail still being written would come back
    const QString thumbnail = ThumbnailFile(m_file.OutputFile);
    if (madeOrChanged(m_file.thumbnailBefore, Platform::fileStamp(thumbnail)))
        Platform::removeFile(thumbnail);
    if (m_file.thumbnailSetAside)
        m_journal->putBack(thumbnail);
    m_file.thumbnailSetAside = false;
    m_file.takesThumbnail = false;
}

void TConversionRun::finish()
{
    delete m_encoder.data();
    endPictures();
    if (m_log) {
        if (m_stopSignal != 0)
            m_log->runStopped(m_stopSignal);
        m_log->end(QDateTime::currentDateTime());
    }
    removeWorkFolder();
    m_step = Step::Ended;
    emit finished(m_report);
}

void TConversionRun::cancelFile()
{
    switch (m_step) {
    case Step::Preview:
    case Step::Thumbnail:
        // The picture's end (or at the latest its pause) brings the file to its end.
        m_file.cancelled = true;
        if (m_picture)
            m_picture->kill();
        return;
    case Step::Encoding:
        if (m_file.cancelled)
            return; // ended already, not yet reaped
        if (m_encoder && m_encoder->kill())
            m_file.cancelled = true;
        else if (!m_report.closeRequested)
            emit cancelFailed();
        return;
    case Step::PassStarting:
        // Inside the pass's own signals: its next step sees the cancel.
        m_file.cancelled = true;
        return;
    case Step::BetweenFiles:
        // The file shown has ended, the next has not begun: there is nothing to end.
    case Step::Idle:
    case Step::Starting:
    case Step::Ended:
        return;
    }
}

void TConversionRun::stop()
{
    if (!isRunning())
        return;
    m_stopping = true;
    m_report.stopped = true;
    cancelFile();
}

void TConversionRun::requestClose(int signalNumber)
{
    if (signalNumber != 0 && m_stopSignal == 0)
        m_stopSignal = signalNumber;
    // A second request (the signal, then the window's close) finds the run stopping already.
    if (!isRunning() || m_report.closeRequested)
        return;
    m_report.closeRequested = true;
    stop();
}

void TConversionRun::endPictures()
{
    // One that has ended is on its way out already (and may be telling so right now).
    for (const auto& picture : std::as_const(m_pictures)) {
        if (picture && !picture->hasFinished())
            delete picture.data();
    }
    m_pictures.clear();
}

void TConversionRun::removeWorkFolder()
{
    if (!m_workFolder.isEmpty())
        Platform::removeFolderTree(m_workFolder);
    m_workFolder.clear();
}
