// The time left of a run: its text, when a figure first exists, how close it comes to the truth
// for runs of known pace, and how the shown figure moves when the reports change.
#include "test_core_main.h"
#include "time_left.h"

#include <QtTest>

#include <cmath>
#include <functional>
#include <optional>

namespace {

constexpr qint64 kPicturesMs = 1000;   // the preview still (and thumbnail) before each pass
constexpr qint64 kReportMs = 500;      // how often the encoder tells its progress
constexpr qint64 kClockMs = 7'000'000; // the monotonic clock at the run's start: anything
constexpr qint64 kMegabyte = 1'000'000;

// One input of a played run, at a steady pace of its own.
struct Item
{
    qint64 size = 0;   // as the run gives it; -1 when unknown
    qint64 wallMs = 0; // the whole file, the pictures before its passes included
    int passes = 1;
    bool reports = true;             // whether the encoder tells its progress
    qint64 picturesMs = kPicturesMs; // before each pass
};
using Items = QList<Item>;

// The figure at one moment of a played run, beside the truth.
struct Sample
{
    qint64 atMs = 0; // since the run began
    int index = 0;
    qint64 reportSpanMs = -1; // since the file's first progress report; -1 before it
    std::optional<qint64> shown;
    double trueSeconds = 0;
};

// Changes a reported part (index, ms since the run began, the true part) into the one reported.
using Distortion = std::function<double(int, qint64, double)>;

// Plays a run as its signals would come, asking for the figure after each of them. Each pass
// makes its pictures and then encodes at a steady pace, reporting every kReportMs.
// Announcing each pass starts the file again before every pass, as an owner tied to the run's
// pass signal would.
QList<Sample> play(const Items& items, const Distortion& distort = {}, bool announceEachPass = false)
{
    QList<qint64> sizes;
    qint64 totalMs = 0;
    for (const Item& item : items) {
        sizes << item.size;
        totalMs += item.wallMs;
    }
    TTimeLeft timeLeft(sizes);
    QList<Sample> samples;
    qint64 fileStartMs = 0;
    for (int index = 0; index < items.size(); ++index) {
        const Item& item = items.at(index);
        std::optional<qint64> firstReportMs;
        const auto sample = [&](qint64 atMs) {
            samples.append({atMs, index, firstReportMs ? atMs - *firstReportMs : -1,
                            timeLeft.secondsLeft(kClockMs + atMs), double(totalMs - atMs) / 1000});
        };
        timeLeft.fileStarted(index, kClockMs + fileStartMs);
        sample(fileStartMs);
        const qint64 passMs = item.wallMs / item.passes;
        const qint64 encodeMs = passMs - item.picturesMs;
        for (int pass = 0; pass < item.passes; ++pass) {
            if (announceEachPass && pass > 0)
                timeLeft.fileStarted(index, kClockMs + fileStartMs + pass * passMs);
            if (!item.reports)
                continue;
            const qint64 encodeStartMs = fileStartMs + pass * passMs + item.picturesMs;
            for (qint64 doneMs = kReportMs; doneMs <= encodeMs; doneMs += kReportMs) {
                const qint64 atMs = encodeStartMs + doneMs;
                double part = (pass + double(doneMs) / encodeMs) / item.passes;
                if (distort)
                    part = distort(index, atMs, part);
                if (!firstReportMs)
                    firstReportMs = atMs;
                timeLeft.progress(index, part, kClockMs + atMs);
                sample(atMs);
            }
        }
        fileStartMs += item.wallMs;
    }
    return samples;
}

QString describe(const Sample& sample)
{
    return QStringLiteral("at %1 ms (file %2): shown %3 s, true %4 s")
        .arg(sample.atMs)
        .arg(sample.index)
        .arg(sample.shown ? QString::number(*sample.shown) : QStringLiteral("nothing"))
        .arg(sample.trueSeconds);
}

// A steady bytes per second of the whole run, pictures included.
Item steady(qint64 megabytes, int passes = 1)
{
    return {megabytes * kMegabyte, megabytes * 1000, passes};
}

} // namespace

Q_DECLARE_METATYPE(Items)

class TestTimeLeft : public QObject
{
    Q_OBJECT
private slots:
    void text_data();
    void text();
    void nothingBeforeThreeSecondsOfReports_data();
    void nothingBeforeThreeSecondsOfReports();
    void steadyRunGivesTheTruth_data();
    void steadyRunGivesTheTruth();
    void countsDownOneSecondPerSecond();
    void strayReportIsNotFollowed_data();
    void strayReportIsNotFollowed();
    void newFileOfAnotherPace_data();
    void newFileOfAnotherPace();
};

void TestTimeLeft::text_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << QString::fromUtf8("残り 0:00");
    QTest::newRow("seconds only") << qint64(7) << QString::fromUtf8("残り 0:07");
    QTest::newRow("last second of a minute") << qint64(59) << QString::fromUtf8("残り 0:59");
    QTest::newRow("one minute") << qint64(60) << QString::fromUtf8("残り 1:00");
    QTest::newRow("minutes and seconds") << qint64(605) << QString::fromUtf8("残り 10:05");
    QTest::newRow("last second under an hour") << qint64(3599) << QString::fromUtf8("残り 59:59");
    QTest::newRow("one hour") << qint64(3600) << QString::fromUtf8("残り 1:00:00");
    QTest::newRow("hour, minute and second") << qint64(3661) << QString::fromUtf8("残り 1:01:01");
    QTest::newRow("ten hours") << qint64(36000) << QString::fromUtf8("残り 10:00:00");
    QTest::newRow("below zero shows zero") << qint64(-5) << QString::fromUtf8("残り 0:00");
}

void TestTimeLeft::text()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(timeLeftText(seconds), text);
}

void TestTimeLeft::nothingBeforeThreeSecondsOfReports_data()
{
    QTest::addColumn<qint64>("picturesMs"); // from the file's start to its first report
    QTest::addColumn<qint64>("spanMs");     // from its first report to its last; -1 for none
    QTest::addColumn<bool>("advancing");
    QTest::addColumn<bool>("expected");

    QTest::newRow("no report yet") << qint64(1000) << qint64(-1) << true << false;
    QTest::newRow("a single report") << qint64(1000) << qint64(0) << true << false;
    QTest::newRow("two and a half seconds") << qint64(1000) << qint64(2500) << true << false;
    QTest::newRow("just under three seconds") << qint64(1000) << qint64(2999) << true << false;
    QTest::newRow("three seconds") << qint64(1000) << qint64(3000) << true << true;
    // The pictures before the first report are no measure of the encoder's pace.
    QTest::newRow("long pictures, short reports") << qint64(10000) << qint64(2500) << true << false;
    QTest::newRow("long pictures, three seconds") << qint64(10000) << qint64(3000) << true << true;
    // A part that does not grow gives no pace at all.
    QTest::newRow("no advance in four seconds") << qint64(1000) << qint64(4000) << false << false;
}

void TestTimeLeft::nothingBeforeThreeSecondsOfReports()
{
    QFETCH(qint64, picturesMs);
    QFETCH(qint64, spanMs);
    QFETCH(bool, advancing);
    QFETCH(bool, expected);

    TTimeLeft timeLeft({300 * kMegabyte, 200 * kMegabyte});
    QVERIFY(!timeLeft.secondsLeft(kClockMs));
    timeLeft.fileStarted(0, kClockMs);
    const qint64 firstMs = kClockMs + picturesMs;
    qint64 lastMs = kClockMs;
    for (qint64 atMs = 0; spanMs >= 0; atMs += kReportMs) {
        lastMs = firstMs + std::min(atMs, spanMs);
        timeLeft.progress(0, advancing ? 0.01 + double(lastMs - firstMs) / 100000 : 0.01, lastMs);
        if (atMs >= spanMs)
            break;
    }
    QCOMPARE(timeLeft.secondsLeft(lastMs).has_value(), expected);
    // Asking later does not make the reports span more time.
    QCOMPARE(timeLeft.secondsLeft(lastMs + 5000).has_value(), expected);
}

void TestTimeLeft::steadyRunGivesTheTruth_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<qint64>("fromMs");    // since the run began: from here on the figure is checked
    QTest::addColumn<double>("tolerance"); // seconds either side of the truth
    QTest::addColumn<bool>("announceEachPass");

    QTest::newRow("one file") << Items{steady(120)} << qint64(0) << 1.0 << false;
    QTest::newRow("one file of unknown size") << Items{{-1, 90000}} << qint64(0) << 1.0 << false;
    // The part covers both passes; the pictures before the second pass are a second the first
    // pass's pace does not see.
    QTest::newRow("one file, two passes") << Items{steady(200, 2)} << qint64(0) << 2.0 << false;
    // The first estimate already holds the later files, from the first file's expected pace.
    QTest::newRow("sizes at a steady pace")
        << Items{steady(60), steady(90), steady(45), steady(10), steady(120)} << qint64(0) << 1.0 << false;
    // Until the first file has a pace over both its passes, every file looks its second-pass
    // pictures shorter.
    QTest::newRow("two passes each, first pass")
        << Items{steady(60, 2), steady(100, 2), steady(30, 2)} << qint64(0) << 5.0 << false;
    QTest::newRow("two passes each, both passes measured")
        << Items{steady(60, 2), steady(100, 2), steady(30, 2)} << qint64(40000) << 2.0 << false;
    QTest::newRow("two passes each, started again for the second")
        << Items{steady(60, 2), steady(100, 2), steady(30, 2)} << qint64(40000) << 2.0 << true;
    // An unknown size weighs as the mean of the known ones: 60 MB here.
    QTest::newRow("one size unknown") << Items{steady(40), {-1, 60000}, steady(80)} << qint64(0) << 1.0 << false;
    QTest::newRow("no size known") << Items{{-1, 50000}, {-1, 50000}, {-1, 50000}} << qint64(0) << 1.0 << false;
    // Ten seconds of pictures a file: a later file's rest before its own pace is what its whole
    // time has not had yet, pictures included.
    QTest::newRow("long pictures") << Items{{60 * kMegabyte, 60000, 1, true, 10000},
                                            {90 * kMegabyte, 90000, 1, true, 10000}}
                                   << qint64(0) << 1.0 << false;
    // Without the first file's progress, nothing until the second file's own pace is measured.
    QTest::newRow("first file without progress")
        << Items{{50 * kMegabyte, 50000, 1, false}, steady(80), steady(30)} << qint64(0) << 1.0 << false;
}

void TestTimeLeft::steadyRunGivesTheTruth()
{
    QFETCH(Items, items);
    QFETCH(qint64, fromMs);
    QFETCH(double, tolerance);
    QFETCH(bool, announceEachPass);

    const QList<Sample> samples = play(items, {}, announceEachPass);
    // A figure once a file has had three seconds of its own reports; from then on for every
    // later file at once.
    bool paceKnown = false;
    for (const Sample& sample : samples) {
        paceKnown = paceKnown || sample.reportSpanMs >= 3000;
        QVERIFY2(sample.shown.has_value() == paceKnown, qPrintable(describe(sample)));
        if (!sample.shown)
            continue;
        QVERIFY2(*sample.shown >= 0, qPrintable(describe(sample)));
        if (sample.atMs >= fromMs)
            QVERIFY2(std::abs(*sample.shown - sample.trueSeconds) <= tolerance, qPrintable(describe(sample)));
    }
}

void TestTimeLeft::countsDownOneSecondPerSecond()
{
    // A file of 100 s: a report every half second, the figure asked for between reports too.
    TTimeLeft timeLeft({700 * kMegabyte});
    timeLeft.fileStarted(0, kClockMs);
    const qint64 encodeMs = 99000;
    std::optional<qint64> before;
    for (qint64 doneMs = kReportMs; doneMs <= encodeMs; doneMs += kReportMs) {
        const qint64 nowMs = kClockMs + kPicturesMs + doneMs;
        timeLeft.progress(0, double(doneMs) / encodeMs, nowMs);
        QCOMPARE(timeLeft.secondsLeft(nowMs - 250).value_or(-1), timeLeft.secondsLeft(nowMs).value_or(-1));
        if (doneMs % 1000 != 0)
            continue;
        const std::optional<qint64> shown = timeLeft.secondsLeft(nowMs);
        if (doneMs >= 3500)
            QCOMPARE(shown.value_or(-1), (encodeMs - doneMs) / 1000);
        if (before)
            QCOMPARE(shown.value_or(-1), *before - 1);
        before = shown;
    }
    QCOMPARE(timeLeft.secondsLeft(kClockMs + kPicturesMs + encodeMs), qint64(0));
    // Past the expected end the figure stays at nothing left rather than going below it.
    QCOMPARE(timeLeft.secondsLeft(kClockMs + kPicturesMs + encodeMs + 20000), qint64(0));
}

void TestTimeLeft::strayReportIsNotFollowed_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<int>("strayIndex");
    QTest::addColumn<qint64>("strayAtMs"); // since the run began
    QTest::addColumn<double>("strayPart");

    QTest::newRow("far ahead") << Items{steady(120)} << 0 << qint64(40000) << 0.97;
    QTest::newRow("behind the first report") << Items{steady(120)} << 0 << qint64(40000) << 0.0;
    // A second pass reporting its own part instead of the file's.
    QTest::newRow("pass part in a two-pass file") << Items{steady(120, 2)} << 0 << qint64(90000) << 0.5;
    QTest::newRow("far ahead in a later file") << Items{steady(60), steady(60)} << 1 << qint64(90000) << 0.99;
    QTest::newRow("far behind in a later file") << Items{steady(60), steady(60)} << 1 << qint64(90000) << 0.05;
}

void TestTimeLeft::strayReportIsNotFollowed()
{
    QFETCH(Items, items);
    QFETCH(int, strayIndex);
    QFETCH(qint64, strayAtMs);
    QFETCH(double, strayPart);

    const QList<Sample> clean = play(items);
    const QList<Sample> strayed = play(items, [&](int index, qint64 atMs, double part) {
        return index == strayIndex && atMs == strayAtMs ? strayPart : part;
    });
    QCOMPARE(strayed.size(), clean.size());
    bool strayPlayed = false;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        strayPlayed = strayPlayed || strayed.at(i).atMs == strayAtMs;
        QVERIFY2(strayed.at(i).shown.has_value() == clean.at(i).shown.has_value(), qPrintable(describe(strayed.at(i))));
        if (clean.at(i).shown)
            QVERIFY2(std::abs(*strayed.at(i).shown - *clean.at(i).shown) <= 1,
                     qPrintable(describe(strayed.at(i)) + QStringLiteral(" against %1").arg(*clean.at(i).shown)));
    }
    QVERIFY(strayPlayed);
}

void TestTimeLeft::newFileOfAnotherPace_data()
{
    QTest::addColumn<qint64>("secondWallMs"); // the second file, as large as the first (60 s)
    QTest::addColumn<bool>("restarts");       // the figure may jump once the file's pace is known
    QTest::addColumn<qint64>("settleMs");     // after the file's first report: true within a second

    QTest::newRow("same pace") << qint64(60000) << false << qint64(3000);
    // Not far from what was shown: followed a little at a time.
    QTest::newRow("a third slower") << qint64(80000) << false << qint64(30000);
    QTest::newRow("a sixth faster") << qint64(50000) << false << qint64(20000);
    // Far off: the figure was wrong, and starts again from the file's own pace.
    QTest::newRow("five times slower") << qint64(300000) << true << qint64(3000);
    QTest::newRow("three times faster") << qint64(20000) << true << qint64(3000);
}

void TestTimeLeft::newFileOfAnotherPace()
{
    QFETCH(qint64, secondWallMs);
    QFETCH(bool, restarts);
    QFETCH(qint64, settleMs);

    const QList<Sample> samples = play({steady(60), {60 * kMegabyte, secondWallMs}});
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const Sample& before = samples.at(i - 1);
        const Sample& sample = samples.at(i);
        if (sample.index == 0)
            continue;
        QVERIFY2(sample.shown.has_value(), qPrintable(describe(sample)));
        if (sample.reportSpanMs >= settleMs)
            QVERIFY2(std::abs(*sample.shown - sample.trueSeconds) <= 1, qPrintable(describe(sample)));
        // Besides counting down, the figure moves by a few seconds at most in half a second.
        if (!restarts) {
            const double moved = *sample.shown - (*before.shown - double(sample.atMs - before.atMs) / 1000);
            QVERIFY2(std::abs(moved) <= 2, qPrintable(describe(sample) + QStringLiteral(" moved %1").arg(moved)));
        }
    }
}

KAVETTA_CORE_TEST_MAIN(TestTimeLeft)
#include "test_time_left.moc"
