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

// A started process. The handle stays valid until closed, even after the process has ended,
// so a process id is never confused with a later process that reuses it.
struct ProcessHandle
{
    qint64 processId = 0;
    int descriptor = -1; // the process's handle; -1 when there is none
    bool valid() const { return descriptor >= 0; }
};

// Starts program with arguments; its standard input, output and error are /dev/null and it
// gets no terminal. Returns an invalid handle when the program cannot be started.
ProcessHandle startProcess(const QString& program, const QStringList& arguments,
                           const QString& workingDirectory = QString());

enum class WaitResult { Ended, TimedOut, Failed };

// Waits up to timeoutMs for the process to end. Ended also covers a process that had ended
// before; TimedOut means it is still running.
WaitResult waitForProcess(ProcessHandle& process, int timeoutMs);

// A handle on a running child of this program, found by its id; invalid when there is none.
ProcessHandle openProcess(qint64 processId);

// Ends the process at once, as a kill from outside: it gets no chance to clean up.
bool terminateProcess(const ProcessHandle& process);

// Gives the handle back. A child that has ended is reaped here; one still running is left to
// run and reaped by a later call once it has ended.
void closeProcess(ProcessHandle& process);

// Starts program without waiting for it, for work whose result is only looked for later. It
// never becomes a zombie; a program that cannot be started fails silently (returns false).
bool startDetached(const QString& program, const QStringList& arguments);

void pause(int milliseconds);

} // namespace Platform
