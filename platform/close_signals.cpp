/*
 * Turns SIGTERM, SIGINT and SIGHUP into a Qt signal through a pipe. The handler writes each
 * signal's number as one byte to the pipe's write end. A socket notifier on the read end wakes the
 * event loop, which reads the bytes and emits closeRequested once per byte. The write end sits in
 * an atomic global, so only the first live object installs handlers. The actions it replaced are
 * kept per signal and put back when that object is destroyed.
 */
#include "close_signals.h"

#include <QPointer>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace Platform {

namespace {

// The write end of the close signals' pipe, for the handler; -1 while no object takes them.
std::atomic<int> closeSignalPipe{-1};
constexpr int kCloseSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[NSIG];

extern "C" void noteCloseSignal(int signal)
{
    // write may change errno, and the code the signal interrupted may be about to read it.
    const int saved = errno;
    const int pipe = closeSignalPipe.load();
    if (pipe >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        // The pipe is non-blocking, so the handler never waits; if the pipe is full the byte is
        // dropped.
        [[maybe_unused]] const ssize_t written = ::write(pipe, &byte, 1);
    }
    errno = saved;
}

} // namespace

CloseSignals::CloseSignals(QObject* parent) : QObject(parent)
{
    // Another object already takes the signals, so this one stays inactive with m_readEnd at -1.
    if (closeSignalPipe.load() >= 0)
        return;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_readEnd = pipe[0];
    // Published before the handlers are installed, so a signal arriving between the two is already
    // written to the pipe.
    closeSignalPipe.store(pipe[1]);
    m_notifier = new QSocketNotifier(qintptr(m_readEnd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &CloseSignals::readSignals);
    for (int signal : kCloseSignals) {
        struct sigaction action = {};
        action.sa_handler = noteCloseSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, &previousActions[signal]);
    }
}

CloseSignals::~CloseSignals()
{
    if (m_readEnd < 0)
        return;
    for (int signal : kCloseSignals)
        ::sigaction(signal, &previousActions[signal], nullptr);
    const int writeEnd = closeSignalPipe.exchange(-1);
    delete m_notifier;
    ::close(writeEnd);
    ::close(m_readEnd);
}

void CloseSignals::readSignals()
{
    unsigned char received[64];
    ssize_t got;
    do {
        // Retried only on EINTR; an empty pipe gives -1 with EAGAIN, and nothing is emitted.
        got = ::read(m_readEnd, received, sizeof received);
    } while (got < 0 && errno == EINTR);
    // A slot may destroy this object; the guard stops the loop then.
    const QPointer<CloseSignals> alive(this);
    for (ssize_t i = 0; i < got && alive; ++i)
        emit closeRequested(int(received[i]));
}

} // namespace Platform
