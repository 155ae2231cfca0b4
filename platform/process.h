#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// Child processes of the program: the encoder and the preview and thumbnail commands, each
// started with its own argument vector (no shell ever sees it), standard input and output on
// /dev/null, killed when this program dies, and terminated from outside by its process id.
namespace Platform {

// The encoder's program name; command texts carry this name.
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

// A child the event loop waits on without polling: its end is noticed through the process's
// own handle (a pidfd), and its standard error, when asked for, is read through a pipe as it
// comes. `finished` is emitted once, after the child has ended, has been reaped, and all it
// wrote to standard error has been handed out by `errorOutput`. A child still running when the
// object is destroyed is killed and reaped there, and every child is killed when the program
// dies, so none outlives the program or is left a zombie.
// Delete the object with deleteLater() from a slot of its own signals.
class ChildProcess : public QObject
{
    Q_OBJECT
public:
    enum class ErrorOutput { Discard, Read };

    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // Starts program (a path, not searched for) with arguments in workingDirectory when one is
    // given. Standard error goes to /dev/null, or to this object with ErrorOutput::Read. One
    // child per object. False when it cannot be started; nothing is emitted then.
    bool start(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString(),
               ErrorOutput errorOutput = ErrorOutput::Discard);

    // From a successful start until `finished` has been emitted.
    bool isRunning() const { return m_state == State::Running; }
    bool hasFinished() const { return m_state == State::Finished; }
    // The child's id while it runs (terminateProcessById takes it); 0 before and after.
    qint64 processId() const { return isRunning() ? m_processId : 0; }
    // How it ended; Unknown until `finished`.
    ExitStatus exitStatus() const { return m_exit; }

    // Ends the child at once (SIGKILL); `finished` follows from the event loop. False when no
    // child runs or it had already ended.
    bool kill();

signals:
    // Bytes the child wrote to its standard error, in order, in chunks as they were read (a
    // chunk may end inside a line or a character).
    void errorOutput(const QByteArray& bytes);
    void finished(Platform::ExitStatus exit);

private:
    enum class State { Idle, Running, Finished };
    void readErrorOutput();
    void drainErrorOutput();
    void closeErrorPipe();
    void childEnded();
    void closeProcessHandle();

    State m_state = State::Idle;
    qint64 m_processId = 0;
    int m_processHandle = -1;
    int m_errorPipe = -1;
    QSocketNotifier* m_endNotifier = nullptr;
    QSocketNotifier* m_errorNotifier = nullptr;
    ExitStatus m_exit;
};

// Serves the event loop until the child has ended (`finished` emitted) or timeoutMs have passed
// (no limit when negative), whichever comes first. True when the child is no longer running:
// it ended, was never started, or its object was destroyed during the wait. False on the time-
// out, or when the application quits meanwhile. Waits may nest (a slot may wait again); an
// outer wait then returns once the inner one has.
bool waitFor(ChildProcess& child, int timeoutMs);

// The program's close signals (SIGTERM, SIGINT, SIGHUP: logout, shutdown, kill, Ctrl+C) as a
// Qt signal on the thread that made the object, so they can be handled like a close request
// instead of ending the program on the spot. One object at a time: while it lives the signals
// no longer end the program; destroying it puts back the handling that was there before.
class CloseSignals : public QObject
{
    Q_OBJECT
public:
    explicit CloseSignals(QObject* parent = nullptr);
    ~CloseSignals() override;

    // False when another object already takes the signals (this one then does nothing).
    bool isActive() const { return m_readEnd >= 0; }

signals:
    // Once per signal received.
    void closeRequested(int signalNumber);

private:
    void readSignals();

    int m_readEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

// Ends a running child of this program at once (SIGKILL), known only by its id, as a kill from
// outside: it gets no chance to clean up. The cancel of a running encoder (a ChildProcess's id).
// False, and nothing is signalled, when the id is no running child of this program: one that has
// ended (even if not yet reaped), one of another program's, or none at all.
bool terminateProcessById(qint64 processId);

} // namespace Platform

Q_DECLARE_METATYPE(Platform::ExitStatus)
