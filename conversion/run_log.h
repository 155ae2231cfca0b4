#pragma once

#include "child_process.h"
#include "work_files.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class EncoderOutput;

// The arguments as one line a shell reads back into the same argument vector: plain words stay
// as they are, others go between single quotes, and one holding control characters (a line feed
// in a name) in $'…' form so the line stays one line. Bytes of names that are not UTF-8 (see
// file_names.h) stay as they are in the quotes and come back as the same bytes when the line is
// written as a file name is.
QString shellQuoted(const QStringList& arguments);

// The run log, kavetta-run.log in the user's cache folder: what the last run did, pass by pass,
// so that a failed file can be looked into. Each run replaces it; every entry is added and the
// file closed at once, so a program that is killed leaves what had happened until then.
// Writing is best effort: a log that cannot be written never stops a run.
class RunLog
{
public:
    // One encoder pass as it starts.
    struct Pass
    {
        int file = 1; // counted from 1, in the order of the list
        int pass = 1;
        int passCount = 1;
        QString input;
        QString output;
        QString program;
        QStringList arguments;
    };

    // The log in `folder`, by default the user's cache folder ($XDG_CACHE_HOME/kavetta, by
    // default ~/.cache/kavetta).
    explicit RunLog(const QString& folder = Platform::userCacheFolder());

    // Where the log is, for telling the user.
    QString path() const { return m_path; }

    // Starts the log of a new run with its time, replacing the last one; makes the folder when
    // it is missing. False when the log cannot be written.
    bool begin(const QDateTime& time);
    // The input, the output and the command of a pass, before its encoder starts.
    void passStarted(const Pass& pass);
    // How the pass's encoder ended, with what it wrote to its standard error (the header and the
    // last lines, without progress lines).
    void passEnded(const Platform::ExitStatus& exit, const EncoderOutput& errorOutput);
    // The user cancelled the pass.
    void passCancelled();
    // An item the run passed over or refused before any pass (a folder, a file that is no
    // regular file, an older output that could not be set aside), counted from 1, and why.
    void itemNotConverted(int file, const QString& input, const QString& reason);
    // The run was stopped by a close signal (SIGTERM, SIGINT, SIGHUP).
    void runStopped(int signalNumber);
    // The run ended, at this time.
    void end(const QDateTime& time);

private:
    bool add(const QStringList& lines);

    QString m_folder;
    QString m_path;
};
