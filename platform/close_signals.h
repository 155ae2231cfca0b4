#pragma once

#include <QObject>

class QSocketNotifier;

namespace Platform {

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

} // namespace Platform
