/*
 * Starts a dbus-daemon of the test's own from a config file written into a temporary folder, and
 * takes the bus address from the first line the daemon prints. Each connect() opens a connection
 * under a fresh name, and the destructor disconnects each name it recorded. Any failed step leaves
 * the address empty.
 */
#include "private_bus.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

PrivateBus::PrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !m_folder.isValid())
        return;
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The daemon makes its socket inside the temporary folder, and the policy lets any connection
    // own any name and send anywhere.
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=" +
               QFile::encodeName(m_folder.path()) +
               "</listen>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n");
    file.close();
    // Output is collected from the daemon's start onward, so the address line is not missed.
    QObject::connect(&m_daemon, &Platform::ChildProcess::output,
                     [this](const QByteArray& bytes) { m_printed += bytes; });
    if (!m_daemon.start(
            daemon,
            {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--print-address")},
            QString(), Platform::ChildProcess::Capture::StandardOutput))
        return;
    // Waits up to ten seconds, serving events, for a whole line or the daemon's end; the address
    // is the text before the first newline.
    if (QTest::qWaitFor([this] { return m_printed.contains('\n') || !m_daemon.isRunning(); }, 10000))
        m_address = QString::fromLocal8Bit(m_printed.left(m_printed.indexOf('\n')));
}

PrivateBus::~PrivateBus()
{
    for (const QString& name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
}

QDBusConnection PrivateBus::connect()
{
    // Shared by every bus in the process, so names run test-bus-1, test-bus-2 and never repeat.
    static int count = 0;
    const QString name = QStringLiteral("test-bus-%1").arg(++count);
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}
