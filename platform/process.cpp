#include "process.h"

#include "file_names.h"
#include "paths.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

int pidfdOpen(pid_t pid)
{
    return int(::syscall(SYS_pidfd_open, pid, 0));
}

bool isExecutableFile(const QString& path)
{
    const auto name = encodeFileName(path);
    struct stat info;
    return name && !name->isEmpty() && ::stat(name->constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(name->constData(), X_OK) == 0;
}

// Reaps a child that has ended; true when it had (or is no child of ours any more).
bool reap(pid_t pid, ExitStatus* exit = nullptr)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result == pid && exit) {
        if (WIFEXITED(status))
            *exit = {ExitStatus::Kind::Exited, WEXITSTATUS(status)};
        else if (WIFSIGNALED(status))
            *exit = {ExitStatus::Kind::Signalled, WTERMSIG(status)};
    }
    return result == pid || (result < 0 && errno == ECHILD);
}

bool reapChild(pid_t pid)
{
    return reap(pid);
}

// Waits up to the timeout (-1: without end) for the handle to read as ready, which it does once
// its process has ended; a signal that interrupts the wait starts it over. As poll: above 0
// ready, 0 timed out, below 0 failed.
int pollDescriptor(int descriptor, int timeoutMs)
{
    pollfd entry{descriptor, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

// Whether the process behind the handle has ended (its handle reads as ready).
bool hasEnded(int descriptor)
{
    return pollDescriptor(descriptor, 0) > 0;
}

// Children whose handle was given back while they still ran; reaped at a later call.
std::vector<pid_t>& unreaped()
{
    static std::vector<pid_t> children;
    return children;
}

void reapGivenBack()
{
    auto& children = unreaped();
    children.erase(std::remove_if(children.begin(), children.end(), reapChild), children.end());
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

    // In the child: standard streams on /dev/null, the working folder, exec. A failure is
    // written to the report pipe as errno.
    [[noreturn]] void execInChild(int reportEnd)
    {
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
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

} // namespace

QString encoderProgramName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("ffmpeg.exe");
#else
    return QStringLiteral("ffmpeg");
#endif
}

QString findProgram(const QString& name, const QString& applicationDirectory)
{
    if (name.contains(QLatin1Char('/')))
        return isExecutableFile(name) ? name : QString();
    if (!applicationDirectory.isEmpty()) {
        const QString beside = joinPath(applicationDirectory, name);
        if (isExecutableFile(beside))
            return beside;
    }
    const QString path = qEnvironmentVariable("PATH");
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidate = joinPath(folder, name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return QString();
}

ProcessHandle startProcess(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    reapGivenBack();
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
        spawn.execInChild(report[1]);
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

    ProcessHandle handle;
    handle.processId = pid;
    handle.owned = true;
    handle.descriptor = pidfdOpen(pid);
    if (handle.descriptor < 0) {
        // Without a handle the process could not be waited for or cancelled: do not leave it.
        ::kill(pid, SIGKILL);
        waitIgnoringSignals(pid);
        return {};
    }
    return handle;
}

WaitResult waitForProcess(ProcessHandle& process, int timeoutMs)
{
    if (!process.valid())
        return WaitResult::Failed;
    const int ready = pollDescriptor(process.descriptor, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready < 0)
        return WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    if (process.owned && process.exit.kind == ExitStatus::Kind::Unknown)
        reap(pid_t(process.processId), &process.exit);
    return WaitResult::Ended;
}

ProcessHandle openProcess(qint64 processId)
{
    if (processId <= 0)
        return {};
    ProcessHandle handle;
    handle.processId = processId;
    handle.descriptor = pidfdOpen(pid_t(processId));
    return handle.valid() ? handle : ProcessHandle{};
}

bool terminateProcess(const ProcessHandle& process)
{
    // An ended child can still be signalled until it is reaped; that would report a cancel
    // of work that had already finished.
    if (!process.valid() || hasEnded(process.descriptor))
        return false;
    return ::syscall(SYS_pidfd_send_signal, process.descriptor, SIGKILL, nullptr, 0) == 0;
}

bool terminateProcessById(qint64 processId)
{
    ProcessHandle process = openProcess(processId);
    const bool terminated = terminateProcess(process);
    closeProcess(process);
    return terminated;
}

void closeProcess(ProcessHandle& process)
{
    if (!process.valid())
        return;
    // Only the owner reaps, so a handle opened by id never takes the exit status from the wait.
    if (process.owned && !reap(pid_t(process.processId)))
        unreaped().push_back(pid_t(process.processId));
    ::close(process.descriptor);
    process = {};
    reapGivenBack();
}

bool startDetached(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    Spawn spawn;
    if (!spawn.prepare(program, arguments, workingDirectory))
        return false;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A short-lived intermediate process: the program's child ends at once, so the worker
        // is nobody's child to reap.
        ::close(report[0]);
        ::setsid();
        const pid_t worker = ::fork();
        if (worker == 0)
            spawn.execInChild(report[1]);
        if (worker < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        }
        ::_exit(worker < 0 ? 127 : 0);
    }
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return false;
    }
    waitIgnoringSignals(pid);
    return execSucceeded(report[0]);
}

void pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace Platform
