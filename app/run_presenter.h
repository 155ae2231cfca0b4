#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QDBusConnection;
class QWidget;
class TConversionRun;
class TInputBlock;
class TProgressForm1;
class TTimeLeft;
struct TRunReport;
namespace Platform {
class DesktopNotices;
}

// The windows' side of one run: when the run starts, a new progress window, owned by the main
// window and kept above it, shows the run; its "×" (or Esc in either window) ends the current
// file, with Shift the whole run. Meanwhile the main window keeps its look but takes no input,
// but for the controls named as still open (its close button).
// At the end the progress window goes and the user hears and reads how the run ended.
// The desktop follows the run too: its progress on the program's task-bar entry, and, when the
// run ends while none of the program's windows is active, a notification and a call for
// attention that the next activation takes back.
class TRunPresenter : public QObject
{
    Q_OBJECT
public:
    // A child of the main window, gone with it at the latest.
    TRunPresenter(TConversionRun& run, QWidget& mainWindow, const QList<QWidget*>& stillOpen = {});
    ~TRunPresenter() override;

    // The run has ended: the progress window goes, the main window takes input again, then the
    // beep and the end messages (modal boxes, one after the other).
    void showEnd(const TRunReport& report);
    // The program is closing: no further box is shown (the window closes an open one).
    void dismiss();

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The bus on which the desktop hears of the runs of main windows that have not had one yet:
    // the user's session bus unless set (tests give a private one).
    static void setDesktopBus(const QDBusConnection& bus);

private:
    void runStarted(int itemCount);
    void showMessage(const QString& text);
    void closeProgress();
    // The bar's time left, as the run's reports so far give it.
    void showTimeLeft();
    // The bar's figure on the task bar.
    void showDesktopProgress();

    TConversionRun& m_run;
    QWidget& m_mainWindow;
    QList<QWidget*> m_stillOpen;
    QPointer<TProgressForm1> m_progress;
    std::unique_ptr<TInputBlock> m_inputBlock;
    std::unique_ptr<TTimeLeft> m_timeLeft;
    QPointer<Platform::DesktopNotices> m_desktop; // the main window's
    QElapsedTimer m_clock;
    bool m_dismissed = false;
};
