#include "process.h"

#include "file_names.h"
#include "paths.h"

#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

extern char** environ;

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
bool reap(pid_t pid)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    return result == pid || (result < 0 && errno == ECHILD);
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
    children.erase(std::remove_if(children.begin(), children.end(), reap), children.end());
}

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

namespace {

// An argument vector of the exact bytes each argument stands for, and the file actions and
// attributes every child of the program gets: /dev/null for its standard streams, a session of
// its own (no terminal, and no signal meant for the program's own group).
class SpawnSetup
{
public:
    SpawnSetup(const QString& program, const QStringList& arguments, const QString& workingDirectory)
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // An argument that no argument vector can carry (a NUL inside) means no start.
        for (const QString& text : QStringList{program} + arguments) {
            const auto bytes = encodeFileName(text);
            if (!bytes)
                return;
            m_storage.push_back(*bytes);
        }
        for (QByteArray& argument : m_storage)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, stream, "/dev/null",
                                             stream == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
        if (!workingDirectory.isEmpty()) {
            const auto directory = encodeFileName(workingDirectory);
            if (!directory) {
                argv.clear();
                return;
            }
            m_directory = *directory;
            posix_spawn_file_actions_addchdir_np(&actions, m_directory.constData());
        }
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    bool valid() const { return !argv.empty(); }
    int spawn(pid_t* pid) { return ::posix_spawn(pid, argv[0], &actions, &attributes, argv.data(), environ); }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    std::vector<char*> argv;

private:
    std::vector<QByteArray> m_storage;
    QByteArray m_directory;
};

} // namespace

ProcessHandle startProcess(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    reapGivenBack();
    SpawnSetup setup(program, arguments, workingDirectory);
    if (!setup.valid())
        return {};
    pid_t pid = 0;
    if (setup.spawn(&pid) != 0)
        return {};

    ProcessHandle handle;
    handle.processId = pid;
    handle.descriptor = pidfdOpen(pid);
    if (handle.descriptor < 0) {
        // Without a handle the process could not be waited for or cancelled: do not leave it.
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return {};
    }
    return handle;
}

WaitResult waitForProcess(ProcessHandle& process, int timeoutMs)
{
    if (!process.valid())
        return WaitResult::Failed;
    pollfd entry{process.descriptor, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0)
        return WaitResult::Failed;
    if (ready == 0)
        return WaitResult::TimedOut;
    reap(pid_t(process.processId));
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
    if (!process.valid())
        return false;
    return ::syscall(SYS_pidfd_send_signal, process.descriptor, SIGKILL, nullptr, 0) == 0;
}

void closeProcess(ProcessHandle& process)
{
    if (!process.valid())
        return;
    if (!reap(pid_t(process.processId)))
        unreaped().push_back(pid_t(process.processId));
    ::close(process.descriptor);
    process = {};
    reapGivenBack();
}

bool startDetached(const QString& program, const QStringList& arguments)
{
    SpawnSetup setup(program, arguments, QString());
    if (!setup.valid())
        return false;
    // Started from a short-lived intermediate process, so it is nobody's child to reap; the
    // intermediate only spawns and reports through its exit code.
    const pid_t intermediate = ::fork();
    if (intermediate < 0)
        return false;
    if (intermediate == 0) {
        pid_t pid = 0;
        ::_exit(setup.spawn(&pid) == 0 ? 0 : 1);
    }
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(intermediate, &status, 0);
    } while (result < 0 && errno == EINTR);
    return result == intermediate && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

} // namespace Platform
