#include "run_presenter.h"

#include "application.h"
#include "conversion_run.h"
#include "desktop_notices.h"
#include "dialogs.h"
#include "file_names.h"
#include "files.h"
#include "input_block.h"
#include "programs.h"
#include "progress_bar.h"
#include "progress_form.h"
#include "time_left.h"
#include "work_files.h"

#include <QApplication>
#include <QDBusConnection>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {

// The connection's name; empty for the user's session bus.
QString& desktopBusName()
{
    static QString name;
    return name;
}

// One per main window, kept as its child: the call for attention of a run that ended unseen is
// taken back at the next activation, after that run's presenter has gone.
Platform::DesktopNotices* desktopNotices(QWidget& mainWindow)
{
    if (auto* notices = mainWindow.findChild<Platform::DesktopNotices*>(QString(), Qt::FindDirectChildrenOnly))
        return notices;
    const QString& busName = desktopBusName();
    auto* notices = new Platform::DesktopNotices(
        busName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(busName), &mainWindow);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, notices, [notices](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            notices->clearUrgent();
    });
    return notices;
}

// The notification's text: how many files converted and, when some did not, the first of those.
QString endNotice(const TRunReport& report)
{
    const auto converted = std::count_if(report.results.cbegin(), report.results.cend(), [](const TFileResult& result) {
        return result.outcome == TFileResult::Converted;
    });
    QString text = QString::fromUtf8("%1 個のファイルを変換しました。").arg(converted);
    const QList<TFileResult> failures = report.failures();
    if (!failures.isEmpty())
        text += QString::fromUtf8("%1 個は変換できませんでした: %2")
                    .arg(QString::number(failures.size()), Platform::shownFileName(failures.first().InputFile));
    return text;
}

} // namespace

TRunPresenter::TRunPresenter(TConversionRun& run, QWidget& mainWindow, const QList<QWidget*>& stillOpen)
    : QObject(&mainWindow), m_run(run), m_mainWindow(mainWindow), m_stillOpen(stillOpen),
      m_desktop(desktopNotices(mainWindow))
{
    connect(&run, &TConversionRun::started, this, &TRunPresenter::runStarted);
}

void TRunPresenter::setDesktopBus(const QDBusConnection& bus)
{
    desktopBusName() = bus.name();
}

TRunPresenter::~TRunPresenter()
{
    qApp->removeEventFilter(this);
    delete m_progress.data();
}

void TRunPresenter::runStarted(int itemCount)
{
    auto* progress = new TProgressForm1(&m_mainWindow);
    m_progress = progress;
    progress->showItemCount(itemCount);
    showDesktopProgress();
    // The later files' share of the time left goes by their sizes.
    QList<qint64> sizes;
    sizes.reserve(itemCount);
    for (const QString& input : m_run.inputFiles())
        sizes.append(Platform::fileSize(input).value_or(-1));
    m_timeLeft = std::make_unique<TTimeLeft>(sizes);
    m_clock.start();
    connect(&m_run, &TConversionRun::passStarted, progress,
            [this, progress](int index, int, const QString& input, const QString& output) {
                progress->showPass(index, input, output);
                showDesktopProgress();
                m_timeLeft->fileStarted(index, m_clock.elapsed());
                showTimeLeft();
            });
    connect(&m_run, &TConversionRun::progressChanged, progress, [this, progress](int index, double fraction) {
        progress->showProgress(index, fraction, TConversionRun::kItemScale);
        showDesktopProgress();
        m_timeLeft->progress(index, fraction, m_clock.elapsed());
        showTimeLeft();
    });
    // The figure counts down between the encoder's reports too.
    connect(progress->Timer1, &QTimer::timeout, this, &TRunPresenter::showTimeLeft);
    connect(&m_run, &TConversionRun::stillChanged, progress, [progress](const QByteArray& bytes) {
        // Bytes that do not read as a picture (a still not written to its end) show nothing.
        QImage still;
        if (bytes.isEmpty() || still.loadFromData(bytes))
            progress->showStill(still);
    });
    // Shown from the event loop, once the click or key that asked has been handled: the run
    // goes on meanwhile and may end, and its windows may go, while the box is open.
    connect(
        &m_run, &TConversionRun::cancelFailed, this,
        [this] { showMessage(QString::fromUtf8("変換を中止できませんでした。")); }, Qt::QueuedConnection);
    connect(progress, &TProgressForm1::cancelRequested, &m_run, &TConversionRun::cancelFile);
    connect(progress, &TProgressForm1::stopRequested, &m_run, &TConversionRun::stop);
    progress->show();
    progress->Timer1->start();
    m_inputBlock = std::make_unique<TInputBlock>(&m_mainWindow, m_stillOpen);
    // After the input block, so Esc is seen before the block swallows it.
    qApp->installEventFilter(this);
}

void TRunPresenter::showTimeLeft()
{
    if (!m_progress || !m_timeLeft)
        return;
    const std::optional<qint64> seconds = m_timeLeft->secondsLeft(m_clock.elapsed());
    m_progress->showTimeLeft(seconds ? timeLeftText(*seconds) : QString());
}

void TRunPresenter::showDesktopProgress()
{
    const TdxfProgressBar* bar = m_progress ? m_progress->ProgressBar1 : nullptr;
    if (!bar || !m_desktop || bar->Max() <= bar->Min())
        return;
    m_desktop->showProgress(double(bar->Position() - bar->Min()) / (bar->Max() - bar->Min()));
}

bool TRunPresenter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const QWidget* window = static_cast<QWidget*>(watched)->window();
    if (window != &m_mainWindow && window != m_progress)
        return false;
    // Ctrl+Q is the main window's close in either window; the run stops first.
    if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier) {
        m_mainWindow.close();
        return true;
    }
    if (key->key() != Qt::Key_Escape)
        return false;
    if (key->modifiers() & Qt::ShiftModifier)
        m_run.stop();
    else
        m_run.cancelFile();
    return true;
}

void TRunPresenter::showEnd(const TRunReport& report)
{
    qApp->removeEventFilter(this);
    // Judged before any box opens: an open box is a window of the program's. A program that is
    // closing calls nobody.
    const bool unseen = !report.closeRequested && !m_dismissed && !QApplication::activeWindow();
    if (m_desktop) {
        m_desktop->hideProgress(unseen);
        if (unseen)
            m_desktop->notifyEnd(QString::fromUtf8("変換が終わりました"), endNotice(report));
    }
    if (report.aborted) {
        closeProgress();
        showMessage(QString::fromUtf8("非対応フォーマットが含まれていました。処理を中止します。"));
        return;
    }
    Framework::beep();
    closeProgress();
    // A closing window asks nothing more of the user.
    if (report.closeRequested)
        dismiss();
    if (report.noWorkFolder)
        showMessage(
            QString::fromUtf8("作業用のフォルダを作れませんでした (一時フォルダにも %1 にも)。処理を中止します。")
                .arg(Platform::displayFileName(Platform::userCacheFolder())));
    const QList<TFileResult> failures = report.failures();
    if (!failures.isEmpty())
        showMessage(failureReport(failures, report.logFile));
    if (report.encoderMissing)
        showMessage(QString::fromUtf8("%1 を起動できませんでした。").arg(Platform::encoderProgramName()));
}

void TRunPresenter::showMessage(const QString& text)
{
    if (!m_dismissed)
        Framework::showMessage(text);
}

void TRunPresenter::dismiss()
{
    m_dismissed = true;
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
