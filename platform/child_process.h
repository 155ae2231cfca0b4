#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// Child processes of the program: the encoder, the preview and thumbnail commands and the
// encoder's version question, each started with its own argument vector (no shell ever sees
// it) and killed when this program dies.
namespace Platform {

// How a process ended, as far as it is known.
struct ExitStatus
{
    enum class Kind { Unknown, Exited, Signalled };
    Kind kind = Kind::Unknown;
    int code = 0; // the exit code, or the signal that ended it
    bool succeeded() const { return kind == Kind::Exited && code == 0; }
};

// A child the event loop waits on without polling: its end is noticed through the process's
// own handle (a pidfd), and one of its output streams, when asked for, is read through a pipe as
// it comes. `finished` is emitted once, after the child has ended, has been reaped, and all it
// wrote to the captured stream has been handed out by `output`. A child still running when the
// object is destroyed is killed and reaped there, and every child is killed when the program
// dies, so none outlives the program or is left a zombie.
// Delete the object with deleteLater() from a slot of its own signals.
class ChildProcess : public QObject
{
    Q_OBJECT
public:
    // Which of the child's output streams this object reads; the other goes to /dev/null.
    enum class Capture { Nothing, StandardError, StandardOutput };

    explicit ChildProcess(QObject* parent = nullptr);
    ~ChildProcess() override;

    // Starts program (a path, not searched for) with arguments in workingDirectory when one is
    // given. Standard input is /dev/null, and so is every output stream not captured. One child
    // per object. False when it cannot be started; nothing is emitted then.
    bool start(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString(),
               Capture capture = Capture::Nothing);

    // From a successful start until `finished` has been emitted.
    bool isRunning() const { return m_state == State::Running; }
    bool hasFinished() const { return m_state == State::Finished; }
    // The child's id while it runs; 0 before and after.
    qint64 processId() const { return isRunning() ? m_processId : 0; }
    // How it ended; Unknown until `finished`.
    ExitStatus exitStatus() const { return m_exit; }

    // Ends the child at once (SIGKILL); `finished` follows from the event loop. False, and
    // nothing is signalled, when no child runs or it has already ended (even if `finished` has
    // not come yet): the work it did is then whole.
    bool kill();

signals:
    // Bytes the child wrote to the captured stream, in order, in chunks as they were read (a
    // chunk may end inside a line or a character).
    void output(const QByteArray& bytes);
    void finished(Platform::ExitStatus exit);

private:
    enum class State { Idle, Running, Finished };
    void readOutput();
    void drainOutput();
    void closeOutputPipe();
    void childEnded();
    void closeProcessHandle();

    State m_state = State::Idle;
    qint64 m_processId = 0;
    int m_processHandle = -1;
    int m_outputPipe = -1;
    QSocketNotifier* m_endNotifier = nullptr;
    QSocketNotifier* m_outputNotifier = nullptr;
    ExitStatus m_exit;
};

} // namespace Platform

Q_DECLARE_METATYPE(Platform::ExitStatus)
