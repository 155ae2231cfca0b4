#pragma once

#include "child_process.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <optional>

// What the encoder writes to its standard error, read while it runs: the input's length, how far
// it has got, and why a file did not convert. The lines are ffmpeg's own; a progress line is
// ended by a carriage return, every other line by a line feed.

// Seconds of the input's "  Duration: 00:01:02.50, start: …" line; nothing for "Duration: N/A"
// or any other line.
std::optional<double> durationSeconds(QStringView line);

// Seconds of a progress line's "time=00:00:12.34" (negative when it starts with "-"); nothing
// for "time=N/A" or a line that is no progress line.
std::optional<double> progressSeconds(QStringView line);

// The part of the input done, time / duration held within 0..1; nothing when either is unknown
// or the duration is 0.
std::optional<double> progressFraction(std::optional<double> time, std::optional<double> duration);

// What a line of ffmpeg's standard error is, for finding why a file did not convert (see
// EncoderOutput::reasonLine).
enum class EncoderLine {
    Blank,
    Progress,    // "frame=… time=…", "size=… time=…": never the reason
    Header,      // the banner, the input and output descriptions, the stream mapping, what the
                 // encoders say when they open, and the warning the program's own "-b" draws:
                 // never the reason
    Report,      // the closing report: the size summary, the encoders' statistics (x264's, aac's
                 // "Qavg:", any line of figures and labels without an error word) and
                 // "Conversion failed!"; never the reason, but for "Conversion failed!" when no
                 // other line names an error
    Consequence, // "Error initializing output stream …": an error whose cause, in ffmpeg's own
                 // words, is the line before it
    Error,       // a line that names an error: it carries "No space left on device", "Permission
                 // denied", "Invalid", "Error", "error", "not found", "Unknown", "Could not",
                 // "Cannot" or "failed"
    Message,     // anything else, a warning or a note: the reason only when no line names an error
};
EncoderLine encoderLineKind(QStringView line);

// The reason when the encoder wrote none: its exit code or the signal that ended it.
QString exitReason(const Platform::ExitStatus& exit);
// The reason when the encoder ended well but left no output.
QString noOutputReason();
// Why a file did not convert: the encoder's own line when it wrote one (reasonLine), else the
// output missing after a good end, else the exit code or signal.
QString failureReason(const QString& reasonLine, const Platform::ExitStatus& exit);

// Keeps what the run needs of one encoder's standard error in bounded memory, however much it
// writes: the first lines (the header), the last lines, the duration, the latest progress time
// and the line that tells why it failed. Progress lines are read but not kept; a line longer
// than the limit is cut and marked with "…". Bytes are taken as file names are (see
// file_names.h), so the log gives back what ffmpeg wrote.
class EncoderOutput
{
public:
    static constexpr int kHeadLines = 60;
    static constexpr int kLastLines = 30;
    static constexpr int kLineLength = 2000; // bytes

    explicit EncoderOutput(int headLines = kHeadLines, int lastLines = kLastLines, int lineLength = kLineLength);

    // Bytes as they were read; a chunk may end anywhere.
    void append(const QByteArray& bytes);
    // The encoder has ended: a last line without its ending counts too.
    void finish();

    // From the first "Duration:" line.
    std::optional<double> duration() const { return m_duration; }
    // From the latest progress line.
    std::optional<double> time() const { return m_time; }
    std::optional<double> fraction() const { return progressFraction(m_time, m_duration); }

    // Why the encoder failed, in its own words: the last line that names an error (an Error line;
    // for a Consequence line, the Error or Message line just before it, which tells its cause,
    // else the Consequence line itself); else "Conversion failed!" when it wrote that; else the
    // last Message line; empty when there was none of these. Statistics, progress and header
    // lines are never the reason.
    QString reasonLine() const;

    // The first lines, then the last ones after them; the number of lines between, not kept.
    QStringList headLines() const { return m_head; }
    QStringList lastLines() const { return QStringList(m_last.begin(), m_last.end()); }
    qint64 linesLeftOut() const { return m_leftOut; }

private:
    void endLine();
    void take(const QString& line);

    int m_headLimit;
    int m_lastLimit;
    int m_lineLength;
    QByteArray m_pending;
    bool m_pendingCut = false;
    QStringList m_head;
    std::deque<QString> m_last;
    qint64 m_leftOut = 0;
    std::optional<double> m_duration;
    std::optional<double> m_time;
    QString m_lastError;
    QString m_conversionFailed;
    QString m_lastMessage;
    // The line before the one being read, blank and progress lines left aside.
    EncoderLine m_previousKind = EncoderLine::Blank;
    QString m_previousLine;
};
