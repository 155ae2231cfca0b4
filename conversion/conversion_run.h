#pragma once

#include "conversion_job.h"
#include "files.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class EncoderOutput;
class RunLog;
class TOutputJournal;
namespace Platform {
class ChildProcess;
struct ExitStatus;
} // namespace Platform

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
    bool stopped = false;        // the user stopped the run before its end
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
// by pass, each pass after a preview still (and before the last pass a thumbnail when asked
// for). It owns its child processes and reports what it does by signals; whoever shows the run
// listens. Nothing in it waits: each step begins from the signal that the step before has ended
// (a child process's end, a pause's timer), so it runs on any thread with an event loop, and a
// cancel, a stop or a close request may come at any moment, also from a slot of its own signals.
class TConversionRun : public QObject
{
    Q_OBJECT
public:
    // The bar's steps for one item when the progress within a file is known.
    static constexpr int kItemScale = 1000;
    // The longest pause after the preview and after the thumbnail command; each ends as soon as
    // its command has.
    static constexpr int kPictureWaitMilliseconds = 1000;

    explicit TConversionRun(TConversionJob job, QObject* parent = nullptr);
    // A run destroyed before its end leaves no child process behind, and puts back the older
    // file of the output it was replacing.
    ~TConversionRun() override;

    // Begins the run and returns at once: everything it does, from `started` to `finished`,
    // comes from the event loop. A job without input files does nothing. Only the first call
    // counts.
    void start();
    // From start() until `finished` has been emitted.
    bool isRunning() const;
    // The files the run converts, in list order.
    const QStringList& inputFiles() const { return m_job.InputFiles; }

    // Ends the current file at whatever step it is: a preview or thumbnail being made is ended,
    // an encoder not yet started never starts, a running one is terminated, what the file's
    // passes wrote is removed and an older file of the output's name comes back. The run goes
    // on with the next file. Reports cancelFailed() only when the encoder could no longer be
    // ended (it had finished its work).
    void cancelFile();
    // Ends the current file as a cancel does and starts no other; the run then ends.
    void stop();
    // The program is to close: the run stops as with stop(), without asking or telling the
    // user anything. A signal number says what asked for it.
    void requestClose(int signalNumber = 0);

signals:
    // The run has begun with this many items, before it looks at any of them.
    void started(int itemCount);
    // A pass is about to begin: the item's place in the list and its two files.
    void passStarted(int index, int pass, const QString& inputFile, const QString& outputFile);
    // How far the run has got: the item and the part of it done (0 to 1), known from the
    // encoder's own report of its progress.
    void progressChanged(int index, double itemFraction);
    // The preview still of the pass, as the file's bytes (a JPEG picture, or whatever the
    // preview command left); empty bytes clear the one shown.
    void stillChanged(const QByteArray& picture);
    // A cancel came when the encoder had already finished its work: the file stays converted.
    void cancelFailed();
    // Once, at the end.
    void finished(const TRunReport& report);

private:
    enum class Step { Idle, Starting, PassStarting, Preview, Thumbnail, Encoding, BetweenFiles, Ended };

    // The file being converted: what its passes found and wrote, and whether it is over.
    struct CurrentFile
    {
        int index = -1;
        int pass = 0;
        QString InputFile;
        QString OutputFile;
        // The output as the file's passes found it (the run's own empty file in place of an
        // older one), so that a file that does not finish takes back only what they wrote.
        std::optional<Platform::FileStamp> outputBefore;
        bool outputSetAside = false; // an older file of the output's name waits beside it
        bool takesThumbnail = false;
        std::optional<Platform::FileStamp> thumbnailBefore;
        bool thumbnailSetAside = false; // the same for an older thumbnail
        bool cancelled = false;         // the user ended the file
    };

    void begin();
    void prepare();
    void nextFile();
    void beginPass(int pass);
    void previewEnded();
    void thumbnailEnded();
    void startEncoder();
    void encoderEnded(const Platform::ExitStatus& exit);
    void endFile(TFileResult::Outcome outcome, const QString& reason = QString());
    void finish();

    // Starts a preview or thumbnail command; `next` goes on once it has ended or its pause is
    // over, whichever comes first.
    void startPicture(const QStringList& arguments, Step step, void (TConversionRun::*next)());
    void pictureWaitOver();
    void showStill();
    void takeBack();
    void takeBackThumbnail();
    // Ends the current file before any pass, with the reason, in the run log too.
    void refuseFile(const QString& reason);
    // Whether the current file is over before its next step: cancelled, or the run stopped.
    bool fileOver() const { return m_file.cancelled || m_stopping; }
    QString outputFileFor(const QString& inputFile);
    bool isInput(const QString& output) const;
    void endPictures();
    void removeWorkFolder();

    TConversionJob m_job;
    Step m_step = Step::Idle;
    TRunReport m_report;
    CurrentFile m_file;
    QString m_program;
    QString m_workFolder;
    bool m_stopping = false;
    int m_stopSignal = 0;
    std::unique_ptr<RunLog> m_log;
    // Where older outputs wait while their replacements are made.
    std::unique_ptr<TOutputJournal> m_journal;
    // The encoder of the pass, and what it has said so far.
    QPointer<Platform::ChildProcess> m_encoder;
    std::unique_ptr<EncoderOutput> m_errorText;
    // The picture the current step waits for, its pause, and what comes after it.
    QPointer<Platform::ChildProcess> m_picture;
    QTimer m_pause;
    void (TConversionRun::*m_afterPicture)() = nullptr;
    // Preview and thumbnail commands that have not ended yet.
    QList<QPointer<Platform::ChildProcess>> m_pictures;
    // Output names given out in this run, so a later input never overwrites an earlier result.
    QSet<QString> m_takenOutputs;
    // The listed inputs as the file system knows them: no output may overwrite one of them.
    QSet<Platform::FileIdentity> m_inputs;
};
