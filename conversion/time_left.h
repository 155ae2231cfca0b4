#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// How long a conversion run still has to go, from what it has reported so far. It keeps no clock:
// every call is given the current monotonic time in milliseconds, so the owner decides when to
// ask and a test decides what time it is.
//
// The current file's rest comes from its own pace (the part done per wall second since its first
// progress report; the part covers every pass of the file). The files after it come from their
// sizes against the input bytes per wall second of the run so far, which includes the previews and
// thumbnails between encodings, as it will for them.
class TTimeLeft
{
public:
    // The byte sizes of the inputs in list order; -1 for a size that could not be read.
    explicit TTimeLeft(QList<qint64> inputSizes);

    // The file's work begins. The files before it that were started count as done. A file that
    // has begun already, or one earlier in the list, changes nothing.
    void fileStarted(int index, qint64 nowMs);
    // The encoder has done this part (0 to 1) of the file. A report for a later file than the
    // current one begins that file.
    void progress(int index, double itemFraction, qint64 nowMs);

    // The seconds the run still needs as they are to be shown, or nothing while there is no
    // measure of its pace yet: nothing until a file has had three seconds of progress reports;
    // from then on any later file has the run's pace to go by at once.
    std::optional<qint64> secondsLeft(qint64 nowMs);

private:
    struct Estimate
    {
        double endMs = 0;
        bool filePace = false; // from the current file's own pace
    };

    std::optional<Estimate> estimate(qint64 nowMs) const;
    void takeEstimate(qint64 nowMs);
    void follow(qint64 nowMs);

    QList<double> m_sizes;
    qint64 m_runStartMs = 0;
    int m_current = -1;
    qint64 m_fileStartMs = 0; // of the current file
    double m_doneBytes = 0;   // the sizes of the files started and then left behind
    double m_fraction = 0;    // of the current file
    std::optional<qint64> m_firstReportMs;
    double m_firstFraction = 0;
    bool m_filePaceSeen = false;
    bool m_runPaceKnown = false; // some file's own pace has been measured
    // The next estimate comes from a new source (a new file, or the file's own pace): it may
    // restart the shown figure when it differs greatly.
    bool m_newSource = false;

    // The last three end times estimated, and the end time shown as of m_shownAtMs.
    std::array<double, 3> m_recentEnds{};
    std::optional<double> m_shownEndMs;
    qint64 m_shownAtMs = 0;
};

// The time left as the run's window shows it: "残り m:ss", from an hour on "残り h:mm:ss".
QString timeLeftText(qint64 seconds);
