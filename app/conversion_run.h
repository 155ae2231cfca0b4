#pragma once

#include "files.h"
#include "process.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class TMainForm1;
class TProgressForm1;

// How the encoder of a pass is started: its program file, its arguments and the folder it
// works in (two-pass encoding writes its log files there).
struct TEncoderStartup
{
    QString program;
    QStringList arguments;
    QString workingDirectory;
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

// One press of a start button: every listed file converted by the encoder, one after the
// other, pass by pass, with the progress window showing what is being done. Runs on the user
// interface thread and serves the message loop only while it waits for an encoder.
class TConversionRun
{
public:
    explicit TConversionRun(TMainForm1& form);
    ~TConversionRun();
    TConversionRun(const TConversionRun&) = delete;
    TConversionRun& operator=(const TConversionRun&) = delete;

    void Execute();

    // The window is to close: the running encoder is cancelled as "×" would, no further pass
    // starts, and the run ends as usual.
    void requestClose();
    bool closeRequested() const { return m_closeRequested; }

private:
    void start();
    void convertFile(int index);
    bool convertPass(int index, int pass, bool& cancelled);
    void showStill();
    QString outputFileFor(int index);
    bool isAnotherInput(const QString& output) const;
    void endRun();
    void errorEnd();
    // The progress window gone and the main window usable again.
    void closeProgress();
    // Ends the running encoder, if any, and waits for it.
    void stopEncoder();
    void removeWorkFolder();

    TMainForm1& m_form;
    QPointer<TProgressForm1> m_progress;
    int m_passCount = 1;
    QString m_saveFolder;
    QString m_workFolder;
    QString m_stillFolder;
    bool m_stopping = false;
    bool m_closeRequested = false;
    bool m_encoderMissing = false;
    QStringList m_notConverted;
    // Output names given out in this run, so a later input never overwrites an earlier result.
    QSet<QString> m_takenOutputs;
    // The listed inputs as the file system knows them: no output may overwrite one of them.
    QSet<Platform::FileIdentity> m_inputs;
    int m_outputIndex = -1;
    QString m_output;
};
