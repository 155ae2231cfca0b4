#pragma once

#include "conversion_job.h"
#include "files.h"
#include "process.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class EncoderOutput;
class RunLog;

// How the encoder of a pass is started: its program file, its arguments and the folder it
// works in (two-pass encoding writes its log files there).
struct TEncoderStartup
{
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// What the run writes for every pass: the files of the pass and the encoder writing them.
struct TRunState
{
    QString InputFile;
    QString OutputFile;
    TEncoderStartup EncoderStartup;
    // The encoder of the pass while it runs; 0 before it starts and after it has ended.
    qint64 EncoderProcess = 0;
};

// What became of the cancel of the running encoder. The run arms the mark before each encoder
// starts; a cancel writes one of the two outcomes, so the run can tell all three apart.
enum TCancelMark { cmNoCancel = -1, cmCancelFailed = 0, cmCancelled = 1 };

// What became of one listed item.
struct TFileResult
{
    enum Outcome { Converted, Failed, Cancelled, PassedOver };
    QString InputFile;
    QString OutputFile;
    Outcome outcome = Converted;
    QString reason; // why it failed, in the encoder's words where it gave any
};

// How a run ended, and what became of each item it reached.
struct TRunReport
{
    QList<TFileResult> results;
    bool aborted = false;        // an error ended the run
    bool encoderMissing = false; // the encoder could not be started
    bool noWorkFolder = false;   // no folder for the encoder's work files could be made
    bool closeRequested = false; // the program is closing
    QString logFile;             // the run log

    // The files that did not convert.
    QList<TFileResult> failures() const;
};

// The end message for the files of a run that did not convert: up to ten "name: reason" lines,
// then how many more there were, then where the run log is.
QString failureReport(const QList<TFileResult>& failures, const QString& logFile);

// The path with " (number)" put before its extension: "a.mp4" gives "a (2).mp4".
QString numberedFileName(const QString& path, int number);

// One conversion run: every file of the job converted by the encoder, one after the other, pass
// by pass. It owns its state and reports what it does by signals; whoever shows the run listens.
// Runs on the user interface thread; every wait serves the event loop.
class TConversionRun : public QObject
{
    Q_OBJECT
public:
    // The bar's steps for one item when the progress within a file is known.
    static constexpr int kItemScale = 1000;

    explicit TConversionRun(TConversionJob job, QObject* parent = nullptr);
    ~TConversionRun() override;

    // Runs to the end; nothing happens for a job without input files. Not re-entered.
    const TRunReport& Execute();

    const TConversionJob& Job() const { return m_job; }
    const TRunState& State() const { return m_state; }
    TCancelMark CancelMark() const { return m_cancelMark; }

    // Terminates the encoder of the current pass; the run goes on with the next pass or file.
    // Reports cancelFailed() when there was nothing it could terminate.
    void cancelEncoder();
    // The program is to close: the running encoder is cancelled as a cancel would, no further
    // pass starts, and the run ends as usual. A signal number says what asked for it.
    void requestClose(int signalNumber = 0);
    bool closeRequested() const { return m_report.closeRequested; }

signals:
    // The run has begun with this many items, before it looks at any of them.
    void started(int itemCount);
    // A pass is about to begin: the item's place in the list and its two files.
    void passStarted(int index, int pass, const QString& inputFile, const QString& outputFile);
    // How far the run has got: the item and the part of it done (0 to 1), known from the
    // encoder's own report of its progress.
    void progressChanged(int index, double itemFraction);
    // The preview still of the pass; a null picture clears the one shown.
    void stillChanged(const QImage& still);
    void cancelFailed();
    void finished(const TRunReport& report);

private:
    enum class PassEnd { Done, Failed, Cancelled, NotStarted };

    void start();
    void convertFile(int index);
    PassEnd convertPass(int index, int pass, QString& reason);
    // Starts a preview or thumbnail command as a child of the run and waits for it, serving the
    // event loop, until it has ended or the pause is over.
    void runPicture(const QStringList& arguments);
    void showStill();
    QString outputFileFor(int index);
    bool isAnotherInput(const QString& output) const;
    // Terminates the current encoder and records the outcome in the cancel mark.
    bool terminateEncoder();
    void removeWorkFolder();
    void endPictures();

    TConversionJob m_job;
    TRunState m_state;
    TRunReport m_report;
    TCancelMark m_cancelMark = cmNoCancel;
    QString m_program;
    QString m_workFolder;
    bool m_stopping = false;
    bool m_executing = false;
    int m_stopSignal = 0;
    std::unique_ptr<RunLog> m_log;
    // The encoder of the pass, and preview and thumbnail commands that have not ended yet.
    QPointer<Platform::ChildProcess> m_encoder;
    QList<QPointer<Platform::ChildProcess>> m_pictures;
    // Output names given out in this run, so a later input never overwrites an earlier result.
    QSet<QString> m_takenOutputs;
    // The listed inputs as the file system knows them: no output may overwrite one of them.
    QSet<Platform::FileIdentity> m_inputs;
    int m_outputIndex = -1;
    QString m_output;
};
