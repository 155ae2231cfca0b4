#pragma once

#include <QString>
#include <QStringList>

// Child processes of the program: the encoder, started hidden with its own argument vector (no
// shell ever sees it), waited for in slices, and terminated from outside by its process id.
namespace Platform {

// "ffmpeg.exe" on Windows, "ffmpeg" here; command texts carry this name.
QString encoderProgramName();

// The program file to start for a bare program name: the application directory first, then
// the folders of PATH. Empty when it is found nowhere.
QString findProgram(const QString& name, const QString& applicationDirectory);

// How a process ended, as far as it is known.
struct ExitStatus
{
    enum class Kind { Unknown, Exited, Signalled };
    Kind kind = Kind::Unknown;
    int code = 0; // the exit code, or the signal that ended it
    bool succeeded() const { return kind == Kind::Exited && code == 0; }
};

// A started process. The handle stays valid until closed, even after the process has ended,
// so a process id is never confused with a later process that reuses it.
struct ProcessHandle
{
    qint64 processId = 0;
    int descriptor = -1; // the process's handle; -1 when there is none
    bool owned = false;  // started here: closing it reaps the child, and its wait learns the status
    ExitStatus exit;     // set by the wait that saw an owned child end
    bool valid() const { return descriptor >= 0; }
};

// Starts program with arguments; its standard input, output and error are /dev/null and it
// gets no terminal. The child is killed when this program dies, so it never outlives it.
// Returns an invalid handle when the program cannot be started.
ProcessHandle startProcess(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory = QString());

enum class WaitResult { Ended, TimedOut, Failed };

// Waits up to timeoutMs for the process to end. Ended also covers a process that had ended
// before; TimedOut means it is still running. An owned child's exit status is kept in the handle.
WaitResult waitForProcess(ProcessHandle& process, int timeoutMs);

// A handle on a running child of this program, found by its id; invalid when there is none.
// It does not own the child: closing it neither reaps it nor takes its exit status.
ProcessHandle openProcess(qint64 processId);

// Ends the process at once, as a kill from outside: it gets no chance to clean up. False when
// the process had already ended (nothing was terminated) or could not be signalled.
bool terminateProcess(const ProcessHandle& process);

// Opens the process by its id, ends it as terminateProcess does and gives the handle back: the
// cancel of a running encoder. False when no such child runs or it could not be signalled.
bool terminateProcessById(qint64 processId);

// Gives the handle back. A child that has ended is reaped here; one still running is left to
// run and reaped by a later call once it has ended.
void closeProcess(ProcessHandle& process);

// Starts program without waiting for it, for work whose result is only looked for later, in
// workingDirectory when one is given. It never becomes a zombie; a program that cannot be
// started fails silently (returns false).
bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString());

void pause(int milliseconds);

} // namespace Platform
