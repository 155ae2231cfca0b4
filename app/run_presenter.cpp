#include "run_presenter.h"

#include "application.h"
#include "conversion_run.h"
#include "dialogs.h"
#include "file_names.h"
#include "input_block.h"
#include "process.h"
#include "progress_form.h"
#include "work_files.h"

#include <QTimer>

TRunPresenter::TRunPresenter(TConversionRun& run, QWidget& mainWindow) : m_run(run), m_mainWindow(mainWindow)
{
    connect(&run, &TConversionRun::started, this, &TRunPresenter::runStarted);
    connect(&run, &TConversionRun::finished, this, &TRunPresenter::runFinished);
}

TRunPresenter::~TRunPresenter()
{
    delete m_progress.data();
}

void TRunPresenter::runStarted(int itemCount)
{
    auto* progress = new TProgressForm1(&m_mainWindow);
    m_progress = progress;
    progress->showItemCount(itemCount);
    connect(&m_run, &TConversionRun::passStarted, progress,
            [progress](int index, int, const QString& input, const QString& output) {
                progress->showPass(index, input, output);
            });
    connect(&m_run, &TConversionRun::progressChanged, progress, [progress](int index, double fraction) {
        progress->showProgress(index, fraction, TConversionRun::kItemScale);
    });
    connect(&m_run, &TConversionRun::stillChanged, progress, &TProgressForm1::showStill);
    connect(&m_run, &TConversionRun::cancelFailed, progress, &TProgressForm1::showCancelFailure);
    connect(progress, &TProgressForm1::cancelRequested, &m_run, &TConversionRun::cancelEncoder);
    progress->show();
    progress->Timer1->start();
    m_inputBlock = std::make_unique<TInputBlock>(&m_mainWindow);
}

void TRunPresenter::runFinished(const TRunReport& report)
{
    if (report.aborted) {
        Framework::showMessage(QString::fromUtf8("非対応フォーマットが含まれていました。処理を中止します。"));
        closeProgress();
        return;
    }
    Framework::beep();
    closeProgress();
    // A closing window asks nothing more of the user.
    if (report.closeRequested)
        return;
    if (report.noWorkFolder)
        Framework::showMessage(
            QString::fromUtf8("作業用のフォルダを作れませんでした (一時フォルダにも %1 にも)。処理を中止します。")
                .arg(Platform::displayFileName(Platform::userCacheFolder())));
    const QList<TFileResult> failures = report.failures();
    if (!failures.isEmpty())
        Framework::showMessage(failureReport(failures, report.logFile));
    if (report.encoderMissing)
        Framework::showMessage(QString::fromUtf8("%1 を起動できませんでした。").arg(Platform::encoderProgramName()));
}

void TRunPresenter::closeProgress()
{
    if (m_progress) {
        m_progress->Timer1->stop();
        // Gone from the screen now; a message box would otherwise show under it.
        m_progress->hide();
    }
    Framework::release(m_progress.data());
    m_progress = nullptr;
    m_inputBlock.reset();
}
