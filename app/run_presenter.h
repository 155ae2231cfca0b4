#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

#include "progress_form.h"

class QWidget;
class TInputBlock;
class TConversionRun;
struct TRunReport;

// The windows' side of one run: when the run starts, a new progress window, owned by the main
// window and kept above it, shows the run and its cancel reaches the run, while the main window
// keeps its look but takes no input; at the end the progress window goes and the user hears and
// reads how the run ended.
class TRunPresenter : public QObject
{
    Q_OBJECT
public:
    TRunPresenter(TConversionRun& run, QWidget& mainWindow);
    ~TRunPresenter() override;

    TProgressForm1* progressWindow() const { return m_progress; }

private:
    void runStarted(int itemCount);
    void runFinished(const TRunReport& report);
    // The progress window gone and the main window usable again.
    void closeProgress();

    TConversionRun& m_run;
    QWidget& m_mainWindow;
    QPointer<TProgressForm1> m_progress;
    std::unique_ptr<TInputBlock> m_inputBlock;
};
