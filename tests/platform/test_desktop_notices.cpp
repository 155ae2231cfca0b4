// What the desktop hears of a run, on a bus of the test's own: the task-bar entry's progress,
// its call for attention and the notification at the end, and silence where no bus or no
// notification service is.
#include "child_process.h"
#include "desktop_notices.h"
#include "private_bus.h"
#include "test_core_main.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

const char kEntryInterface[] = "com.canonical.Unity.LauncherEntry";
const char kMarkerUri[] = "test://marker";

// The desktop's side: every launcher-entry update a dock hears, and, once offered, a
// notification service that keeps each Notify call's arguments.
class Desktop : public QObject
{
    Q_OBJECT
    // The interface its exported slot (Notify) answers on.
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    explicit Desktop(const QDBusConnection& bus) : m_bus(bus)
    {
        m_bus.connect(QString(), QString(), QLatin1String(kEntryInterface), QStringLiteral("Update"), this,
                      SLOT(entryUpdated(QDBusMessage)));
    }

    bool offerNotifications()
    {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

    // Each update as "key=value" pairs in key order, up to the marker (false when the marker has
    // not come); what was sent on the same connection before the marker has come before it.
    bool updatesUntilMarker(QStringList& updates)
    {
        if (!QTest::qWaitFor([this] { return m_markerAt >= 0; }, 10000))
            return false;
        updates = m_updates.mid(0, m_markerAt);
        return true;
    }
    QStringList updates() const { return m_updates; }
    QList<double> figures() const { return m_figures; }
    QStringList signatures() const { return m_signatures; }
    QList<QVariantList> notifications;

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int expireTimeout)
    {
        notifications.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout});
        return uint(notifications.size());
    }

private slots:
    void entryUpdated(const QDBusMessage& message)
    {
        const QVariantList arguments = message.arguments();
        if (arguments.value(0).toString() == QLatin1String(kMarkerUri)) {
            m_markerAt = int(m_updates.size());
            return;
        }
        m_signatures << arguments.value(0).toString() + QLatin1Char(' ') + message.signature();
        const QVariantMap properties = qdbus_cast<QVariantMap>(arguments.value(1));
        QStringList pairs;
        for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
            const QVariant& value = it.value();
            QString shown = value.toString();
            if (value.typeId() == QMetaType::Double)
                shown = QString::number(value.toDouble());
            else if (value.typeId() != QMetaType::Bool)
                shown = QStringLiteral("(%1) ").arg(QLatin1String(value.typeName())) + shown;
            pairs << it.key() + QLatin1Char('=') + shown;
        }
        m_updates << pairs.join(QLatin1Char(' '));
        if (properties.contains(QStringLiteral("progress")))
            m_figures << properties.value(QStringLiteral("progress")).toDouble();
    }

private:
    QDBusConnection m_bus;
    QStringList m_updates;
    QList<double> m_figures;
    QStringList m_signatures;
    int m_markerAt = -1;
};

// A signal on the program's own connection: it reaches the desktop after all that was sent
// there before it.
void sendMarker(const QDBusConnection& bus)
{
    QDBusMessage marker =
        QDBusMessage::createSignal(QStringLiteral("/test"), QLatin1String(kEntryInterface), QStringLiteral("Update"));
    marker.setArguments({QLatin1String(kMarkerUri), QVariantMap()});
    QVERIFY(bus.send(marker));
}

// Everything Qt prints while it lives, from any thread (the bus has one of its own).
class PrintedMessages
{
public:
    PrintedMessages()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&PrintedMessages::record);
    }
    ~PrintedMessages()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    PrintedMessages(const PrintedMessages&) = delete;
    PrintedMessages& operator=(const PrintedMessages&) = delete;

    QStringList texts() const
    {
        const QMutexLocker lock(&s_mutex);
        return m_texts;
    }

private:
    static void record(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        const QMutexLocker lock(&s_mutex);
        if (s_current)
            s_current->m_texts << text;
    }

    static inline QMutex s_mutex;
    static inline PrintedMessages* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_texts;
};

} // namespace

class TestDesktopNotices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstFigureShowsAtOnce_data();
    void firstFigureShowsAtOnce();
    void quickFiguresAreThinnedOut();
    void endOfRun_data();
    void endOfRun();
    void notificationAtTheEnd();
    void noNotificationServiceIsQuiet();
    void noBusIsQuiet();

private:
    std::unique_ptr<PrivateBus> m_bus;
};

void TestDesktopNotices::init()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(!m_bus->address().isEmpty(), "no private bus: dbus-daemon missing? (scripts/install-deps.sh)");
}

void TestDesktopNotices::cleanup()
{
    m_bus.reset();
}

void TestDesktopNotices::firstFigureShowsAtOnce_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("update");
    QTest::newRow("start") << 0.0 << "progress=0 progress-visible=true";
    QTest::newRow("a quarter") << 0.25 << "progress=0.25 progress-visible=true";
    QTest::newRow("done") << 1.0 << "progress=1 progress-visible=true";
    QTest::newRow("beyond the end") << 1.5 << "progress=1 progress-visible=true";
    QTest::newRow("before the start") << -0.2 << "progress=0 progress-visible=true";
}

// The launcher-entry signal as docks read it: the program's desktop entry and a dictionary
// whose progress is a double (a dock ignores any other type).
void TestDesktopNotices::firstFigureShowsAtOnce()
{
    QFETCH(double, fraction);
    QFETCH(QString, update);
    Desktop desktop(m_bus->connect());
    const QDBusConnection program = m_bus->connect();
    Platform::DesktopNotices notices(program);
    notices.showProgress(fraction);
    sendMarker(program);
    QStringList updates;
    QVERIFY(desktop.updatesUntilMarker(updates));
    QCOMPARE(updates, QStringList({update}));
    QCOMPARE(desktop.signatures(), QStringList({"application://kavetta.desktop sa{sv}"}));
}

// A fast encoder's many reports in a moment reach the entry as a few figures, rising, the last
// of them the last figure given, though nothing came after it to send it.
void TestDesktopNotices::quickFiguresAreThinnedOut()
{
    Desktop desktop(m_bus->connect());
    const QDBusConnection program = m_bus->connect();
    Platform::DesktopNotices notices(program);
    constexpr int kReports = 2000;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i <= kReports; ++i)
        notices.showProgress(double(i) / kReports);
    const qint64 reporting = clock.elapsed();
    QTRY_VERIFY(!desktop.figures().isEmpty() && desktop.figures().last() == 1.0);
    const QList<double> figures = desktop.figures();
    QCOMPARE(figures.first(), 0.0);
    QVERIFY(std::is_sorted(figures.cbegin(), figures.cend()));
    QVERIFY(std::adjacent_find(figures.cbegin(), figures.cend()) == figures.cend()); // none twice
    // One at once, then one per interval at most while the reports came, and the last.
    QVERIFY2(figures.size() <= 2 + reporting / Platform::DesktopNotices::kProgressInterval,
             qPrintable(QStringLiteral("%1 figures in %2 ms").arg(figures.size()).arg(reporting)));
    // The figure shown, given again once the interval is over, says nothing new.
    QTest::qWait(Platform::DesktopNotices::kProgressInterval * 2);
    notices.showProgress(1.0);
    sendMarker(program);
    QStringList updates;
    QVERIFY(desktop.updatesUntilMarker(updates));
    QCOMPARE(updates.size(), figures.size());
}

void TestDesktopNotices::endOfRun_data()
{
    // What the program does, one step a word: "show:<figure>", "hide", "hide-urgent", "clear",
    // "wait" (longer than the interval, so a figure still waiting would go out).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("updates");
    QTest::newRow("ended in sight") << QStringList{"show:0.1", "show:0.2", "hide", "wait", "clear", "show:0.3"}
                                    << QStringList{"progress=0.1 progress-visible=true", "progress-visible=false",
                                                   "progress=0.3 progress-visible=true"};
    QTest::newRow("ended unseen, the user comes back")
        << QStringList{"show:0.1", "show:0.2", "hide-urgent", "wait", "clear", "clear", "show:0.3"}
        << QStringList{"progress=0.1 progress-visible=true", "progress-visible=false urgent=true", "urgent=false",
                       "progress=0.3 progress-visible=true"};
    QTest::newRow("the next run ends in sight before the user came back")
        << QStringList{"show:0.5", "hide-urgent", "show:0.6", "hide", "clear"}
        << QStringList{"progress=0.5 progress-visible=true", "progress-visible=false urgent=true",
                       "progress=0.6 progress-visible=true", "progress-visible=false urgent=false"};
    QTest::newRow("hidden twice") << QStringList{"show:0.5", "hide", "hide", "clear"}
                                  << QStringList{"progress=0.5 progress-visible=true", "progress-visible=false"};
}

// The end takes the progress off the entry at once, drops a figure still waiting, and calls
// for attention only when asked; the call is taken back once, and a new run shows at once.
void TestDesktopNotices::endOfRun()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, updates);
    Desktop desktop(m_bus->connect());
    const QDBusConnection program = m_bus->connect();
    Platform::DesktopNotices notices(program);
    for (const QString& step : std::as_const(steps)) {
        if (step.startsWith(QLatin1String("show:")))
            notices.showProgress(step.mid(5).toDouble());
        else if (step == QLatin1String("hide"))
            notices.hideProgress(false);
        else if (step == QLatin1String("hide-urgent"))
            notices.hideProgress(true);
        else if (step == QLatin1String("clear"))
            notices.clearUrgent();
        else if (step == QLatin1String("wait"))
            QTest::qWait(Platform::DesktopNotices::kProgressInterval * 2);
        else
            QFAIL(qPrintable(step));
    }
    sendMarker(program);
    QStringList heard;
    QVERIFY(desktop.updatesUntilMarker(heard));
    QCOMPARE(heard, updates);
}

// The notification as the desktop's service receives it; the call returns before the service
// has answered, so the program never waits for the desktop.
void TestDesktopNotices::notificationAtTheEnd()
{
    PrintedMessages printed;
    Desktop desktop(m_bus->connect());
    QVERIFY(desktop.offerNotifications());
    Platform::DesktopNotices notices(m_bus->connect());
    // A file name that markup would take for a tag and an entity.
    const QString body = QString::fromUtf8("2 個のファイルを変換しました。1 個は変換できませんでした: <b>&amp.avi");
    notices.notifyEnd(QString::fromUtf8("変換が終わりました"), body);
    QVERIFY(desktop.notifications.isEmpty()); // the service, on this thread, has not run yet
    QTRY_COMPARE(desktop.notifications.size(), 1);
    const QVariantList call = desktop.notifications.first();
    QCOMPARE(call.at(0).toString(), QStringLiteral("Kavetta"));
    QCOMPARE(call.at(1).toUInt(), 0u); // replaces no earlier notification
    QCOMPARE(call.at(2).toString(), QStringLiteral("kavetta"));
    QCOMPARE(call.at(3).toString(), QString::fromUtf8("変換が終わりました"));
    QCOMPARE(call.at(4).toString(),
             QString::fromUtf8("2 個のファイルを変換しました。1 個は変換できませんでした: &lt;b&gt;&amp;amp.avi"));
    QVERIFY(call.at(5).toStringList().isEmpty());
    const QVariantMap hints = call.at(6).toMap();
    QVERIFY(hints.isEmpty() || hints == QVariantMap({{QStringLiteral("desktop-entry"), QStringLiteral("kavetta")}}));
    QCOMPARE(call.at(7).toInt(), -1); // the desktop's own timeout
    QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(QLatin1Char('\n'))));
}

// A desktop without a notification service: the call's error comes back and is dropped
// unprinted; a service that appears later is used.
void TestDesktopNotices::noNotificationServiceIsQuiet()
{
    PrintedMessages printed;
    Desktop desktop(m_bus->connect());
    const QDBusConnection program = m_bus->connect();
    Platform::DesktopNotices notices(program);
    notices.notifyEnd(QStringLiteral("first"), QStringLiteral("nobody hears this"));
    // A question on the same connection is answered after the call's error: once it has come
    // back, the error has too.
    QVERIFY(!program.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value());
    QVERIFY(desktop.offerNotifications());
    notices.notifyEnd(QStringLiteral("second"), QStringLiteral("heard"));
    QTRY_COMPARE(desktop.notifications.size(), 1);
    QCOMPARE(desktop.notifications.first().at(3).toString(), QStringLiteral("second"));
    QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(QLatin1Char('\n'))));
}

// No session bus at all (its address names nothing): the program's notices, made as the
// program makes them, do nothing and print nothing.
void TestDesktopNotices::noBusIsQuiet()
{
    QTemporaryDir folder;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(folder.filePath(QStringLiteral("none"))));
    PrintedMessages printed;
    {
        Platform::DesktopNotices notices;
        QVERIFY(!QDBusConnection::sessionBus().isConnected());
        notices.showProgress(0.1);
        notices.showProgress(0.2);
        notices.hideProgress(true);
        notices.clearUrgent();
        notices.notifyEnd(QStringLiteral("summary"), QStringLiteral("body"));
        QTest::qWait(Platform::DesktopNotices::kProgressInterval * 2);
    }
    QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(QLatin1Char('\n'))));
}

KAVETTA_CORE_TEST_MAIN(TestDesktopNotices)
#include "test_desktop_notices.moc"
