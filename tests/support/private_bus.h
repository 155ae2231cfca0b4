#pragma once

#include "child_process.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A session bus of the test's own, so nothing a test does reaches the user's desktop: a
// dbus-daemon that starts no services (no notification service appears unasked), killed with
// the test, even when the test dies. An empty address when no daemon could be started.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    QString address() const { return m_address; }
    // A connection of its own, as another program on the desktop has.
    QDBusConnection connect();

private:
    QTemporaryDir m_folder;
    Platform::ChildProcess m_daemon; // kills the daemon when it goes
    QByteArray m_printed;
    QString m_address;
    QStringList m_connections;
};
