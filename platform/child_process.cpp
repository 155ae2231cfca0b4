#include "child_process.h"

#include "file_names.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace Platform {

namespace {

int pidfdOpen(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

// Whether the process behind the handle has ended (its handle reads as ready).
bool hasEnded(int descriptor)
{
    pollfd entry{descriptor, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, 0);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void waitIgnoringSignals(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Reads the child's report: nothing before the close-on-exec pipe closes means exec succeeded.
bool execSucceeded(int readEnd)
{
    int error = 0;
    ssize_t got;
    do {
        got = ::read(readEnd, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(readEnd);
    return got == 0;
}

// Everything a child needs, made before fork: after it only async-signal-safe calls are allowed.
class Spawn
{
public:
    bool prepare(const QString& program, const QStringList& arguments, const QString& workingDirectory)
    {
        // Each argument goes over as the exact bytes it stands for; one that no argument vector
        // can carry (a NUL inside) means the process cannot be started.
        for (const QString& text : QStringList{program} + arguments) {
            const auto bytes = encodeFileName(text);
            if (!bytes)
                return false;
            m_storage.push_back(*bytes);
        }
        for (QByteArray& argument : m_storage)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
        if (!workingDirectory.isEmpty()) {
            const auto directory = encodeFileName(workingDirectory);
            if (!directory)
                return false;
            m_directory = *directory;
        }
        return true;
    }

    // In the child: the captured stream (captureStream) on captureEnd when one is given, the
    // other standard streams on /dev/null, the working folder, exec. A failure is written to the
    // report pipe as errno.
    [[noreturn]] void execInChild(int reportEnd, int captureEnd, int captureStream)
    {
        // The program's own handlers (the close signals) must not run in the child before exec
        // replaces them.
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action;
            if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_DFL &&
                action.sa_handler != SIG_IGN) {
                action.sa_handler = SIG_DFL;
                action.sa_flags = 0;
                ::sigaction(signal, &action, nullptr);
            }
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (captureEnd >= 0) {
            // Already in place (this program started without that stream), the pipe end only
            // has to survive exec.
            if (captureEnd == captureStream)
                ::fcntl(captureEnd, F_SETFD, 0);
            else
                ::dup2(captureEnd, captureStream);
        }
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            if (stream == captureStream && captureEnd >= 0)
                continue;
            const int fd = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
            if (fd >= 0 && fd != stream) {
                ::dup2(fd, stream);
                ::close(fd);
            }
        }
        if (m_directory.isEmpty() || ::chdir(m_directory.constData()) == 0)
            ::execv(m_argv[0], m_argv.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(reportEnd, &error, sizeof error);
        ::_exit(127);
    }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char*> m_argv;
    QByteArray m_directory;
};

// A started child: its id and its handle (a pidfd).
struct Spawned
{
    pid_t processId = 0;
    int handle = -1;
};

// Starts a child of this program, killed when the program dies, with its handle open; the
// captured stream on captureEnd when one is given. No handle when it cannot be started.
Spawned spawnOwned(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                   int captureEnd, int captureStream)
{
    Spawn spawn;
    if (!spawn.prepare(program, arguments, workingDirectory))
        return {};
    const pid_t parent = ::getpid();
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        ::close(report[0]);
        // A session of its own: no terminal, and no signal meant for the program's own group;
        // but killed with the program, which posix_spawn cannot arrange.
        ::setsid();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        spawn.execInChild(report[1], captureEnd, captureStream);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return {};
    }
    const bool started = execSucceeded(report[0]);
    if (!started) {
        waitIgnoringSignals(pid);
        return {};
    }

    const int handle = pidfdOpen(pid);
    if (handle < 0) {
        // Without a handle the process could not be waited for or cancelled: do not leave it.
        ::kill(pid, SIGKILL);
        waitIgnoringSignals(pid);
        return {};
    }
    return {pid, handle};
}

// Reaps a child known to have ended (or killed just before): blocks only until the kernel has
// finished it off.
ExitStatus reapEnded(pid_t pid)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, 0);
    } while (result < 0 && errno == EINTR);
    if (result != pid)
        return {};
    if (WIFEXITED(status))
        return {ExitStatus::Kind::Exited, WEXITSTATUS(status)};
    if (WIFSIGNALED(status))
        return {ExitStatus::Kind::Signalled, WTERMSIG(status)};
    return {};
}

// Reads what the descriptor holds now: above 0 bytes read, 0 at its end, below 0 nothing yet
// (or an error, which ends the reading as the end does).
ssize_t readSome(int descriptor, QByteArray& buffer)
{
    ssize_t got;
    do {
        got = ::read(descriptor, buffer.data(), size_t(buffer.size()));
    } while (got < 0 && errno == EINTR);
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
        return 0;
    return got;
}

constexpr qsizetype kReadChunk = 64 * 1024;

// Stops a notifier that may be delivering its own signal right now; its descriptor can be
// closed after this.
void retire(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

} // namespace

ChildProcess::ChildProcess(QObject* parent) : QObject(parent) {}

ChildProcess::~ChildProcess()
{
    delete m_endNotifier;
    delete m_outputNotifier;
    // Running with its handle still open: not reaped yet.
    if (m_state == State::Running && m_processHandle >= 0) {
        ::syscall(SYS_pidfd_send_signal, m_processHandle, SIGKILL, nullptr, 0);
        reapEnded(pid_t(m_processId));
    }
    if (m_processHandle >= 0)
        ::close(m_processHandle);
    if (m_outputPipe >= 0)
        ::close(m_outputPipe);
}

bool ChildProcess::start(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                         Capture capture)
{
    if (m_state != State::Idle)
        return false;
    int pipe[2] = {-1, -1};
    if (capture != Capture::Nothing && ::pipe2(pipe, O_CLOEXEC) != 0)
        return false;
    const int captureStream = capture == Capture::StandardOutput ? STDOUT_FILENO : STDERR_FILENO;
    const Spawned spawned = spawnOwned(program, arguments, workingDirectory, pipe[1], captureStream);
    if (pipe[1] >= 0)
        ::close(pipe[1]);
    if (spawned.handle < 0) {
        if (pipe[0] >= 0)
            ::close(pipe[0]);
        return false;
    }
    m_state = State::Running;
    m_processId = spawned.processId;
    m_processHandle = spawned.handle;
    m_endNotifier = new QSocketNotifier(qintptr(m_processHandle), QSocketNotifier::Read, this);
    connect(m_endNotifier, &QSocketNotifier::activated, this, &ChildProcess::childEnded);
    if (pipe[0] >= 0) {
        m_outputPipe = pipe[0];
        ::fcntl(m_outputPipe, F_SETFL, ::fcntl(m_outputPipe, F_GETFL) | O_NONBLOCK);
        m_outputNotifier = new QSocketNotifier(qintptr(m_outputPipe), QSocketNotifier::Read, this);
        connect(m_outputNotifier, &QSocketNotifier::activated, this, &ChildProcess::readOutput);
    }
    return true;
}

bool ChildProcess::kill()
{
    // Asked through the handle, so the answer is about the process that would be signalled: an
    // ended child can still be signalled until it is reaped, which would report a cancel of
    // work that had finished.
    if (m_state != State::Running || m_processHandle < 0 || hasEnded(m_processHandle))
        return false;
    return ::syscall(SYS_pidfd_send_signal, m_processHandle, SIGKILL, nullptr, 0) == 0;
}

void ChildProcess::readOutput()
{
    if (m_outputPipe < 0)
        return;
    // One chunk per wake-up, so a child that writes without pause cannot hold the event loop.
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    const ssize_t got = readSome(m_outputPipe, buffer);
    if (got == 0)
        closeOutputPipe();
    else if (got > 0)
        emit output(buffer.left(got));
}

void ChildProcess::drainOutput()
{
    if (m_outputPipe < 0)
        return;
    if (m_outputNotifier)
        m_outputNotifier->setEnabled(false);
    // All the child wrote before it ended is in the pipe now; a process it left behind that
    // still holds the pipe can add no more than one pipe's worth while this reads.
    int capacity = ::fcntl(m_outputPipe, F_GETPIPE_SZ);
    if (capacity <= 0)
        capacity = 1024 * 1024;
    qint64 left = 2 * qint64(capacity);
    QByteArray buffer(kReadChunk, Qt::Uninitialized);
    const QPointer<ChildProcess> alive(this);
    while (left > 0 && m_outputPipe >= 0) {
        const ssize_t got = readSome(m_outputPipe, buffer);
        if (got <= 0)
            break;
        left -= got;
        emit output(buffer.left(got));
        if (!alive)
            return;
    }
    closeOutputPipe();
}

void ChildProcess::closeOutputPipe()
{
    retire(m_outputNotifier);
    if (m_outputPipe >= 0)
        ::close(m_outputPipe);
    m_outputPipe = -1;
}

void ChildProcess::childEnded()
{
    if (m_state != State::Running)
        return;
    m_exit = reapEnded(pid_t(m_processId));
    closeProcessHandle();
    const QPointer<ChildProcess> alive(this);
    drainOutput();
    if (!alive)
        return;
    m_state = State::Finished;
    emit finished(m_exit);
}

void ChildProcess::closeProcessHandle()
{
    retire(m_endNotifier);
    if (m_processHandle >= 0)
        ::close(m_processHandle);
    m_processHandle = -1;
}

} // namespace Platform
