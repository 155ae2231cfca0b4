#include "time_left.h"

#include <algorithm>
#include <cmath>

namespace {

// A file's own pace is trusted once its progress reports span this long.
constexpr qint64 kFilePaceMs = 3000;

// The shown figure is kept as an end time, so it counts down by itself while the estimates hold.
// That end time moves toward the median of the last three estimated end times (one stray report
// is never followed) by at most kLeastStepMs, or kGapShare of the gap when that is more, per
// second of wall time: a lasting change is met without a jump, and the figure never goes below
// zero. An estimate from a new source (a new file, or the file's own pace once known) that differs
// from the shown figure by more than kRestartLeastMs and by more than half of it restarts the
// figure there: then the old figure was wrong, and the new one is a fresh measure.
constexpr double kLeastStepMs = 2000;
constexpr double kGapShare = 0.1;
constexpr double kRestartLeastMs = 10000;

double median(std::array<double, 3> values)
{
    std::sort(values.begin(), values.end());
    return values[1];
}

} // namespace

TTimeLeft::TTimeLeft(QList<qint64> inputSizes)
{
    qint64 knownTotal = 0;
    int knownCount = 0;
    for (const qint64 size : inputSizes) {
        if (size >= 0) {
            knownTotal += size;
            ++knownCount;
        }
    }
    // With no size known every file weighs as the current one: all the same.
    const double unknownSize = knownCount > 0 ? double(knownTotal) / knownCount : 1.0;
    m_sizes.reserve(inputSizes.size());
    for (const qint64 size : inputSizes)
        m_sizes.append(size >= 0 ? double(size) : unknownSize);
}

void TTimeLeft::fileStarted(int index, qint64 nowMs)
{
    if (index < 0 || index >= m_sizes.size() || index <= m_current)
        return;
    follow(nowMs);
    if (m_current >= 0)
        m_doneBytes += m_sizes.at(m_current);
    else
        m_runStartMs = nowMs;
    m_current = index;
    m_fileStartMs = nowMs;
    m_fraction = 0;
    m_firstReportMs.reset();
    m_firstFraction = 0;
    m_filePaceSeen = false;
    m_newSource = true;
    takeEstimate(nowMs);
}

void TTimeLeft::progress(int index, double itemFraction, qint64 nowMs)
{
    if (index < 0 || index >= m_sizes.size() || index < m_current || std::isnan(itemFraction))
        return;
    if (index > m_current)
        fileStarted(index, nowMs);
    follow(nowMs);
    m_fraction = std::clamp(itemFraction, 0.0, 1.0);
    if (!m_firstReportMs) {
        m_firstReportMs = nowMs;
        m_firstFraction = m_fraction;
    }
    takeEstimate(nowMs);
}

std::optional<qint64> TTimeLeft::secondsLeft(qint64 nowMs)
{
    follow(nowMs);
    if (!m_shownEndMs)
        return std::nullopt;
    return std::llround(std::max(0.0, *m_shownEndMs - double(nowMs)) / 1000.0);
}

// The end time of the run as the reports up to now give it, unsmoothed.
std::optional<TTimeLeft::Estimate> TTimeLeft::estimate(qint64 nowMs) const
{
    if (m_current < 0)
        return std::nullopt;
    const double size = m_sizes.at(m_current);
    const double fileSoFarMs = double(nowMs - m_fileStartMs);
    double runBytes = m_doneBytes;
    double runMs = double(m_fileStartMs - m_runStartMs);

    Estimate result;
    double currentMs = 0;
    const double reportsMs = m_firstReportMs ? double(nowMs - *m_firstReportMs) : 0;
    const double partDone = m_fraction - m_firstFraction;
    if (m_firstReportMs && reportsMs >= kFilePaceMs && partDone > 0) {
        currentMs = (1 - m_fraction) * reportsMs / partDone;
        result.filePace = true;
        // The file weighs in the run's pace with the part done of its size over the same part of its
        // expected whole time: its time so far would weigh its pictures, which come first, beyond their share.
        runBytes += size * m_fraction;
        runMs += m_fraction * (fileSoFarMs + currentMs);
    }
    if (runBytes <= 0 || runMs <= 0)
        return std::nullopt;
    const double bytesPerMs = runBytes / runMs;
    // Without a pace of its own the file takes what a file of its size took in the run so far.
    if (!result.filePace)
        currentMs = std::max(0.0, size / bytesPerMs - fileSoFarMs);

    double laterBytes = 0;
    for (qsizetype i = m_current + 1; i < m_sizes.size(); ++i)
        laterBytes += m_sizes.at(i);
    result.endMs = double(nowMs) + currentMs + laterBytes / bytesPerMs;
    return result;
}

void TTimeLeft::takeEstimate(qint64 nowMs)
{
    const std::optional<Estimate> next = estimate(nowMs);
    // Sizes alone say little of the pace (an encoder that tells no progress may be held up
    // anywhere): nothing is shown until some file's own pace has been measured.
    if (!next || (!next->filePace && !m_runPaceKnown))
        return;
    m_runPaceKnown = m_runPaceKnown || next->filePace;
    if (next->filePace && !m_filePaceSeen) {
        m_filePaceSeen = true;
        m_newSource = true;
    }
    const double endMs = next->endMs;
    bool restart = !m_shownEndMs;
    if (m_shownEndMs && m_newSource) {
        const double shownLeftMs = std::max(0.0, *m_shownEndMs - double(nowMs));
        restart = std::abs(endMs - *m_shownEndMs) > std::max(kRestartLeastMs, shownLeftMs / 2);
    }
    m_newSource = false;
    if (restart) {
        m_recentEnds.fill(endMs);
        m_shownEndMs = endMs;
        m_shownAtMs = nowMs;
        return;
    }
    m_recentEnds = {m_recentEnds[1], m_recentEnds[2], endMs};
}

// Moves the shown end time toward the estimates for the wall time since it last moved.
void TTimeLeft::follow(qint64 nowMs)
{
    if (!m_shownEndMs || nowMs <= m_shownAtMs)
        return;
    const double seconds = double(nowMs - m_shownAtMs) / 1000.0;
    const double gap = median(m_recentEnds) - *m_shownEndMs;
    const double step = seconds * std::max(kLeastStepMs, kGapShare * std::abs(gap));
    *m_shownEndMs += std::clamp(gap, -step, step);
    m_shownAtMs = nowMs;
}

QString timeLeftText(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const qint64 rest = seconds % 60;
    const QLatin1Char zero('0');
    if (hours > 0)
        return QString::fromUtf8("残り %1:%2:%3").arg(hours).arg(minutes, 2, 10, zero).arg(rest, 2, 10, zero);
    return QString::fromUtf8("残り %1:%2").arg(minutes).arg(rest, 2, 10, zero);
}
