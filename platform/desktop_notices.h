#pragma once

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

namespace Platform {

// What the desktop hears of a run, over the session bus: the progress on the program's entry in
// the task bar or dock (the launcher-entry signal docks listen to, for "kavetta.desktop"), a
// call for attention when a run ends unseen, and a notification. Nothing here waits for the
// desktop, and without a bus or with nobody listening nothing happens and nothing is printed.
// Which windows are active is for the caller to judge.
class DesktopNotices : public QObject
{
    Q_OBJECT
public:
    // The entry hears a new figure at most this often (milliseconds): a fast encoder reports many
    // times a second, and every signal wakes every dock on the desktop.
    static constexpr int kProgressInterval = 250;

    explicit DesktopNotices(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);

    // The part of the run done (0 to 1) shows on the entry. A figure that comes before the
    // interval is up waits for it; a newer one replaces it, so the last figure is always sent.
    void showProgress(double fraction);
    // The run has ended: the entry's progress goes, a figure still waiting is dropped, and
    // urgent asks for the user's attention (it also takes back an earlier call for it).
    void hideProgress(bool urgent);
    // The user is back: an open call for attention is taken back.
    void clearUrgent();
    // A desktop notification from the program, shown until the desktop's own timeout. Its
    // answer, or the error of a desktop without a notification service, is not waited for.
    void notifyEnd(const QString& summary, const QString& body);

private:
    // The waiting figure goes out, unless the entry shows it already.
    void sendProgress();
    void sendUpdate(const QVariantMap& properties);

    QDBusConnection m_bus;
    QTimer m_progressTimer; // single-shot: the interval after the last figure sent
    QElapsedTimer m_sinceSent;
    double m_waiting = 0;
    double m_shown = -1; // the figure on the entry; -1 while it shows none
    bool m_urgent = false;
};

} // namespace Platform
