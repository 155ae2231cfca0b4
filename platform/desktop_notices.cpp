#include "desktop_notices.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QStringList>
#include <QVariant>

namespace Platform {

namespace {

// Docks find the program's entry by its desktop file; the object path is the program's own.
const char kApplicationUri[] = "application://kavetta.desktop";
const char kEntryPath[] = "/io/github/kavetta/LauncherEntry";
const char kEntryInterface[] = "com.canonical.Unity.LauncherEntry";

const char kNotificationService[] = "org.freedesktop.Notifications";
const char kNotificationPath[] = "/org/freedesktop/Notifications";

} // namespace

DesktopNotices::DesktopNotices(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus)
{
    m_progressTimer.setSingleShot(true);
    connect(&m_progressTimer, &QTimer::timeout, this, &DesktopNotices::sendProgress);
}

void DesktopNotices::showProgress(double fraction)
{
    if (!m_bus.isConnected())
        return;
    m_waiting = qBound(0.0, fraction, 1.0);
    if (m_progressTimer.isActive())
        return;
    // The first figure of a run shows at once.
    const qint64 since = m_shown < 0 ? kProgressInterval : m_sinceSent.elapsed();
    if (since < kProgressInterval)
        m_progressTimer.start(int(kProgressInterval - since));
    else
        sendProgress();
}

void DesktopNotices::sendProgress()
{
    if (m_waiting == m_shown)
        return;
    m_shown = m_waiting;
    m_sinceSent.start();
    sendUpdate({{QStringLiteral("progress"), m_shown}, {QStringLiteral("progress-visible"), true}});
}

void DesktopNotices::hideProgress(bool urgent)
{
    if (!m_bus.isConnected())
        return;
    m_progressTimer.stop();
    if (m_shown < 0 && urgent == m_urgent)
        return;
    QVariantMap properties{{QStringLiteral("progress-visible"), false}};
    if (urgent != m_urgent)
        properties.insert(QStringLiteral("urgent"), urgent);
    m_shown = -1;
    m_urgent = urgent;
    sendUpdate(properties);
}

void DesktopNotices::clearUrgent()
{
    if (!m_urgent)
        return;
    m_urgent = false;
    sendUpdate({{QStringLiteral("urgent"), false}});
}

void DesktopNotices::notifyEnd(const QString& summary, const QString& body)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kNotificationService), QLatin1String(kNotificationPath),
                                       QLatin1String(kNotificationService), QStringLiteral("Notify"));
    // Application name, no notification to replace, icon, texts, no actions, the desktop entry
    // (which lets the desktop group it with the program), the desktop's own timeout.
    // The body is plain text: desktops read it as markup, so a file name holding "<" or "&" must
    // not be taken for a tag or an entity.
    call.setArguments({QStringLiteral("Kavetta"), 0u, QStringLiteral("kavetta"), summary, body.toHtmlEscaped(),
                       QStringList(), QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("kavetta")}}, -1});
    // The reply, an error included, is dropped: a notification is a courtesy.
    m_bus.asyncCall(call);
}

void DesktopNotices::sendUpdate(const QVariantMap& properties)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QLatin1String(kEntryPath), QLatin1String(kEntryInterface), QStringLiteral("Update"));
    signal.setArguments({QLatin1String(kApplicationUri), properties});
    m_bus.send(signal);
}

} // namespace Platform
