#include "close_signals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

// The handler the signal has now, as a number to compare.
quintptr currentHandler(int signal)
{
    struct sigaction action;
    ::sigaction(signal, nullptr, &action);
    return reinterpret_cast<quintptr>(action.sa_handler);
}

} // namespace

class TestCloseSignals : public QObject
{
    Q_OBJECT
private slots:
    void signalBecomesACloseRequest_data();
    void signalBecomesACloseRequest();
    void oneObjectTakesTheSignals();
};

void TestCloseSignals::signalBecomesACloseRequest_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (kill, shutdown)") << int(SIGTERM);
    QTest::newRow("SIGINT (Ctrl+C)") << int(SIGINT);
    QTest::newRow("SIGHUP (logout)") << int(SIGHUP);
}

// The signal raised in this very process reaches the event loop as a request, once per signal,
// and the program goes on; afterwards the signal's handling is what it was before.
void TestCloseSignals::signalBecomesACloseRequest()
{
    QFETCH(int, signal);
    const auto before = currentHandler(signal);
    {
        Platform::CloseSignals closeSignals;
        QVERIFY(closeSignals.isActive());
        QSignalSpy requests(&closeSignals, &Platform::CloseSignals::closeRequested);
        QCOMPARE(::raise(signal), 0);
        QCOMPARE(::raise(signal), 0);
        QTRY_COMPARE(requests.count(), 2);
        QCOMPARE(requests.at(0).at(0).toInt(), signal);
        QCOMPARE(requests.at(1).at(0).toInt(), signal);
    }
    QCOMPARE(currentHandler(signal), before);
}

void TestCloseSignals::oneObjectTakesTheSignals()
{
    Platform::CloseSignals first;
    QVERIFY(first.isActive());
    {
        Platform::CloseSignals second;
        QVERIFY(!second.isActive());
    }
    // The second one's end left the first one's handling in place.
    QSignalSpy requests(&first, &Platform::CloseSignals::closeRequested);
    QCOMPARE(::raise(SIGTERM), 0);
    QTRY_COMPARE(requests.count(), 1);
}

QTEST_GUILESS_MAIN(TestCloseSignals)
#include "test_close_signals.moc"
