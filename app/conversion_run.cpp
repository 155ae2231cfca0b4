#include "conversion_run.h"

#include "ui_main_form.h"

#include "application.h"
#include "command_lines.h"
#include "dialogs.h"
#include "exceptions.h"
#include "file_names.h"
#include "files.h"
#include "main_form.h"
#include "paths.h"
#include "progress_bar.h"
#include "progress_form.h"
#include "text_file.h"
#include "work_files.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

namespace {

int& pauseSetting()
{
    static int milliseconds = 1000;
    return milliseconds;
}

const char* const kStillName = "_thumb.jpg";

// A field of the chosen preset, read with the list pointed at it and pointed back afterwards.
QString presetField(TMultiColComboBox& presets, int column)
{
    const int target = presets.TargetColumn();
    presets.setTargetColumn(column);
    const QString text = presets.GetSelectedText();
    presets.setTargetColumn(target);
    return text;
}

QString shownName(const QString& path)
{
    return Platform::displayFileName(Platform::extractFileName(path));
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

TConversionRun::TConversionRun(TMainForm1& form) : m_form(form) {}

TConversionRun::~TConversionRun()
{
    // Never leave an encoder behind, whatever way the run was left.
    stopEncoder();
    removeWorkFolder();
    delete m_progress.data();
}

void TConversionRun::Execute()
{
    if (m_form.ui->ListBox1->count() == 0)
        return;
    try {
        start();
        for (int index = 0; index < m_form.ui->ListBox1->count() && !m_stopping; ++index)
            convertFile(index);
    } catch (const std::exception&) {
        errorEnd();
        return;
    }
    endRun();
}

void TConversionRun::start()
{
    auto* progress = new TProgressForm1();
    m_progress = progress;
    ProgressForm1 = progress;
    progress->ProgressBar1->setMax(m_form.ui->ListBox1->count());
    progress->ProgressBar1->setPosition(0);
    progress->show();
    progress->Timer1->start();
    m_form.setEnabled(false);
    m_passCount = m_form.ui->CheckBox1->isChecked() ? 2 : 1;
    // A save folder may hold files that are listed too; converting another file must not
    // overwrite one of them.
    for (int row = 0; row < m_form.ui->ListBox1->count(); ++row) {
        if (const auto identity = Platform::fileIdentity(m_form.ui->ListBox1->itemText(row)))
            m_inputs.insert(*identity);
    }

    m_saveFolder = m_form.ui->C1_03->Text();
    if (m_saveFolder.isEmpty())
        throw Exception(QString::fromUtf8("フォルダ名が空です"));
    // Whether it could be made shows later, as outputs that were not written.
    Platform::createFolders(m_saveFolder);

    // The encoder works in a folder of the run's own: two-pass log files land there, not in a
    // folder of the user's or one that may be read-only.
    m_workFolder = Platform::makePrivateFolder();
    // The user's cache folder may not exist yet; a writable program folder does.
    m_stillFolder = Platform::workFolder(m_form.ApplicationDirectory(), Platform::userCacheFolder());
    Platform::createFolders(m_stillFolder);
}

QString TConversionRun::outputFileFor(int index)
{
    // Both passes of a file write the same output; the name is settled at its first pass.
    if (index == m_outputIndex)
        return m_output;
    const QString extension = presetField(*m_form.ui->C2_00, 1);
    const QString natural = MakeOutputFile(m_form.InputFile, m_saveFolder, extension).OutputFile;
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
    return identity && m_inputs.contains(*identity) && !Platform::sameFile(output, m_form.InputFile);
}

void TConversionRun::convertFile(int index)
{
    const QString item = m_form.ui->ListBox1->itemText(index);
    // Folders are listed beside their files; there is nothing to convert in one.
    if (Platform::folderExists(item))
        return;
    bool failed = false;
    bool cancelled = false;
    for (int pass = 1; pass <= m_passCount && !m_stopping; ++pass) {
        if (!convertPass(index, pass, cancelled)) {
            failed = true;
            break;
        }
    }
    if (m_encoderMissing)
        return;
    if (!cancelled && !failed) {
        const auto size = Platform::fileSize(m_form.OutputFile);
        failed = !size || *size <= 0;
    }
    if (failed && !cancelled)
        m_notConverted << shownName(item);
}

// One pass; false when the file is not converted (its own output would overwrite it, or the
// encoder failed). A cancel by the user is not a failure.
bool TConversionRun::convertPass(int index, int pass, bool& cancelled)
{
    TMainForm1& form = m_form;
    TProgressForm1& progress = *m_progress;
    form.InputFile = form.ui->ListBox1->itemText(index);
    form.OutputFile = outputFileFor(index);
    form.QuotedOutputFile = QLatin1Char('"') + form.OutputFile + QLatin1Char('"');
    if (Platform::sameFile(form.InputFile, form.OutputFile))
        return false;
    progress.ProgressBar1->setPosition(index);
    TProgressForm1::setCaption(progress.Label1,
                               shownName(form.InputFile) + QStringLiteral(" -> ") + shownName(form.OutputFile));
    progress.repaint();

    EncoderValues values;
    values.InputFile = form.InputFile;
    values.OutputFile = form.OutputFile;
    values.VideoCodec = form.ui->C2_04->GetSelectedText();
    values.AudioCodec = presetField(*form.ui->C2_00, 6);
    values.FrameRate = form.ui->DigitBar1->Position();
    values.VideoBitRate = form.ui->DigitBar2->Position();
    values.AudioBitRate = form.ui->DigitBar3->Position();
    values.SizePosition = form.ui->TrackBar2->value();
    values.SampleRatePosition = form.ui->TrackBar1->value();
    values.TwoPass = m_passCount == 2;
    const EncoderCommand command = MakeEncoderCommand(pass, values);
    QString program = Platform::findProgram(Platform::encoderProgramName(), form.ApplicationDirectory());
    const QString shellProgram = program.isEmpty() ? Platform::encoderProgramName() : program;

    progress.Image1->clear();
    Platform::startDetached(shellProgram, MakePreviewCommand(form.InputFile, m_stillFolder).arguments, m_workFolder);
    Platform::pause(runPauseMilliseconds());
    showStill();

    progress.setCancelMark(cmNoCancel);
    if (form.ui->CheckBox2->isChecked() && (m_passCount == 1 || pass == 2)) {
        const int second = form.ui->SpinEdit1->Value();
        Platform::startDetached(shellProgram, MakeThumbnailCommand(form.InputFile, second, form.OutputFile).arguments,
                                m_workFolder);
        Platform::pause(runPauseMilliseconds());
    }

    form.EncoderStartup = {program, command.arguments, m_workFolder};
    form.EncoderProcess = {};
    if (!program.isEmpty())
        form.EncoderProcess = Platform::startProcess(program, command.arguments, m_workFolder);
    if (!form.EncoderProcess.valid()) {
        m_encoderMissing = true;
        m_stopping = true;
        return false;
    }
    while (Platform::waitForProcess(form.EncoderProcess, 60) == Platform::WaitResult::TimedOut)
        Framework::processMessages();

    const Platform::ExitStatus exit = form.EncoderProcess.exit;
    Platform::closeProcess(form.EncoderProcess);
    // Only an encoder that the cancel really ended leaves a partial file to remove; when the
    // cancel failed the encoder may have finished, and its output stays.
    const bool killed =
        m_progress && m_progress->CancelMark() == cmCancelled && exit.kind == Platform::ExitStatus::Kind::Signalled;
    if (killed) {
        Platform::removeFile(form.OutputFile);
        cancelled = true;
        return true;
    }
    return exit.succeeded();
}

void TConversionRun::showStill()
{
    const QString still = Platform::joinPath(m_stillFolder, QLatin1String(kStillName));
    if (!Platform::fileExists(still))
        return;
    // A still that does not read as a picture (not written to its end yet) is passed over.
    QImage picture;
    if (const auto bytes = Platform::readFileBytes(still); bytes && picture.loadFromData(*bytes))
        m_progress->Image1->setPixmap(QPixmap::fromImage(picture));
    Platform::removeFile(still);
}

void TConversionRun::requestClose()
{
    m_closeRequested = true;
    m_stopping = true;
    if (Platform::terminateProcessById(m_form.EncoderProcess.processId) && m_progress)
        m_progress->setCancelMark(cmCancelled);
}

void TConversionRun::closeProgress()
{
    if (m_progress) {
        m_progress->Timer1->stop();
        // Gone from the screen now; a message box would otherwise show under it.
        m_progress->hide();
    }
    Framework::release(m_progress.data());
    m_progress = nullptr;
    m_form.setEnabled(true);
    removeWorkFolder();
}

void TConversionRun::stopEncoder()
{
    if (!m_form.EncoderProcess.valid())
        return;
    Platform::terminateProcess(m_form.EncoderProcess);
    Platform::waitForProcess(m_form.EncoderProcess, -1);
    Platform::closeProcess(m_form.EncoderProcess);
}

void TConversionRun::endRun()
{
    Framework::beep();
    closeProgress();
    // A closing window asks nothing more of the user.
    if (m_closeRequested)
        return;
    if (!m_notConverted.isEmpty())
        Framework::showMessage(failureReport(m_notConverted));
    if (m_encoderMissing)
        Framework::showMessage(QString::fromUtf8("%1 を起動できませんでした。").arg(Platform::encoderProgramName()));
}

void TConversionRun::errorEnd()
{
    stopEncoder();
    Framework::showMessage(QString::fromUtf8("非対応フォーマットが含まれていました。処理を中止します。"));
    closeProgress();
}

void TConversionRun::removeWorkFolder()
{
    if (!m_workFolder.isEmpty())
        Platform::removeFolderTree(m_workFolder);
    m_workFolder.clear();
}
