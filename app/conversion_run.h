#pragma once

#include "conversion_job.h"
#include "files.h"
#include "process.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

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
    Platform::ProcessHandle EncoderProcess;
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
};

// How a run ended, and what became of each item it reached.
struct TRunReport
{
    QList<TFileResult> results;
    bool aborted = false;        // an error ended the run
    bool encoderMissing = false; // the encoder could not be started
    bool closeRequested = false; // the program is closing

    // The shown names of the files that did not convert.
    QStringList notConverted() const;
};

// The fixed pause after the preview and after the thumbnail command, 1000 ms; tests and the
// benchmark set it to zero.
int runPauseMilliseconds();
void setRunPauseMilliseconds(int milliseconds);

// The path with " (number)" put before its extension: "a.mp4" gives "a (2).mp4".
QString numberedFileName(const QString& path, int number);

// The text that names the files of a run that did not convert: up to ten names, one a line,
// then how many more there were.
QString failureReport(const QStringList& fileNames);

// One conversion run: every file of the job converted by the encoder, one after the other, pass
// by pass. It owns its state and reports what it does by signals; whoever shows the run listens.
// Runs on the user interface thread and serves the event loop only while it waits for an encoder.
class TConversionRun : public QObject
{
    Q_OBJECT
public:
    explicit TConversionRun(TConversionJob job, QObject* parent = nullptr);
    ~TConversionRun() override;

    // Runs to the end; nothing happens for a job without input files.
    const TRunReport& Execute();

    const TConversionJob& Job() const { return m_job; }
    const TRunState& State() const { return m_state; }
    TCancelMark CancelMark() const { return m_cancelMark; }
    const TRunReport& Report() const { return m_report; }

    // Terminates the encoder of the current pass; the run goes on with the next pass or file.
    // Reports cancelFailed() when there was nothing it could terminate.
    void cancelEncoder();
    // The program is to close: the running encoder is cancelled as a cancel would, no further
    // pass starts, and the run ends as usual.
    void requestClose();
    bool closeRequested() const { return m_report.closeRequested; }

signals:
    // The run has begun with this many items, before it looks at any of them.
    void started(int itemCount);
    // A pass is about to begin: the item's place in the list and its two files.
    void passStarted(int index, int pass, const QString& inputFile, const QString& outputFile);
    // The preview still of the pass; a null picture clears the one shown.
    void stillChanged(const QImage& still);
    void cancelFailed();
    void finished(const TRunReport& report);

private:
    void start();
    void convertFile(int index);
    bool convertPass(int index, int pass, bool& cancelled);
    void showStill();
    QString outputFileFor(int index);
    bool isAnotherInput(const QString& output) const;
    // Terminates the current encoder and records the outcome in the cancel mark.
    bool terminateEncoder();
    // Ends the running encoder, if any, and waits for it.
    void stopEncoder();
    void removeWorkFolder();

    TConversionJob m_job;
    TRunState m_state;
    TRunReport m_report;
    TCancelMark m_cancelMark = cmNoCancel;
    QString m_workFolder;
    bool m_stopping = false;
    // Output names given out in this run, so a later input never overwrites an earlier result.
    QSet<QString> m_takenOutputs;
    // The listed inputs as the file system knows them: no output may overwrite one of them.
    QSet<Platform::FileIdentity> m_inputs;
    int m_outputIndex = -1;
    QString m_output;
};
