/*
 * Watches a process through a Linux pidfd opened from its id, which never reaps it, so its owner
 * still collects its exit status.
 */
#include "process_watch.h"

#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int processHandle(qint64 processId)
{
    return int(::syscall(SYS_pidfd_open, pid_t(processId), 0));
}

} // namespace

bool hasEnded(qint64 processId)
{
    const int handle = processHandle(processId);
    // An id with no pidfd counts as ended.
    if (handle < 0)
        return true;
    siginfo_t info = {};
    // WNOWAIT leaves the process unreaped; si_pid stays zero while it still runs.
    const bool ended = ::waitid(P_PIDFD, id_t(handle), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
    ::close(handle);
    return ended;
}

bool blockUntilEnded(qint64 processId, int timeoutMs)
{
    const int handle = processHandle(processId);
    if (handle < 0)
        return true;
    // The pidfd turns readable once the process ends; a signal interrupting poll restarts the
    // wait.
    pollfd ended{handle, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&ended, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    ::close(handle);
    return ready > 0;
}
