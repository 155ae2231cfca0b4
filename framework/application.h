#pragma once

#include <QApplication>

#include <functional>

class QObject;
class QWidget;

// The application object: title, and the one place where an error that escaped an event
// handler is caught and shown, so no exception crosses Qt's event loop.
class TApplication : public QApplication
{
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

namespace Framework {

inline const char* const kApplicationTitle = "Kavetta";

// The error display for an error that left an event handler.
void handleException(const std::exception& error);

// Runs an event handler; an error leaving it goes to the error box and the function returns
// false, so the caller can skip what follows the handler.
bool runHandler(const std::function<void()>& handler);

// Frees a window the next time the message loop runs.
void release(QObject* object);

// The system beep. Tests replace it with a counter.
void beep();
void setBeepHook(std::function<void()> hook);

// Minimises every window of the program.
void minimizeApplication();

// Runs work once, from the event loop, right after the window's first paint: for what the
// window's first look does not need, so the window appears without waiting for it. Never runs
// when the window goes first.
void afterFirstPaint(QWidget* window, std::function<void()> work);

} // namespace Framework

namespace Framework {

// Connects a signal to an event handler of a window; an error leaving the handler is shown in
// the error box and goes no further.
template <typename Sender, typename Signal, typename Receiver>
void onEvent(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver, [receiver, handler] { runHandler([&] { (receiver->*handler)(); }); });
}

} // namespace Framework
