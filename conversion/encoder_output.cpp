/*
 * Reads ffmpeg's standard error into the few things a run needs while the encoder is still
 * running. append() cuts the incoming bytes into lines at carriage returns and line feeds, holds
 * back a line that has not ended yet, and caps each line at a byte limit. endLine() decodes each
 * line and hands it to take(). take() sorts the line with encoderLineKind(). It then updates the
 * duration, the latest progress time and the lines that may later become the reason, and stores
 * the line in a fixed head list or a bounded tail. failureReason() and reasonLine() read this
 * state after the encoder has ended.
 */
#include "encoder_output.h"

#include "file_names.h"

#include <algorithm>

namespace {

QStringView trimmedStart(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return line.mid(start);
}

// "HH:MM:SS.xx" (any number of hour digits, an optional "-" before them) as seconds.
std::optional<double> clockSeconds(QStringView text)
{
    // The leading minus comes off before the split. So "-00:00:01.50" gives -1.5, and
    // "01:02:03.50" gives 3600 + 120 + 3.5 = 3723.5.
    bool negative = false;
    if (text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text = text.mid(1);
    }
    const auto parts = text.split(QLatin1Char(':'));
    // "N/A" and other values without two colons end here with nothing.
    if (parts.size() != 3)
        return std::nullopt;
    bool hoursOk = false;
    bool minutesOk = false;
    bool secondsOk = false;
    const qlonglong hours = parts.at(0).toLongLong(&hoursOk);
    const int minutes = parts.at(1).toInt(&minutesOk);
    const double seconds = parts.at(2).toDouble(&secondsOk);
    if (!hoursOk || !minutesOk || !secondsOk || hours < 0 || minutes < 0 || seconds < 0)
        return std::nullopt;
    const double total = double(hours) * 3600 + minutes * 60 + seconds;
    return negative ? -total : total;
}

// The value of "key=" up to the next blank, when the line holds the key as a field of its own.
std::optional<QStringView> fieldValue(QStringView line, QStringView key)
{
    // A key counts only at the start of the line or after a blank. So in "out_time=…
    // time=00:00:01.00" the match inside "out_time=" is passed over, and the search goes on from
    // the next character.
    for (qsizetype at = line.indexOf(key); at >= 0; at = line.indexOf(key, at + 1)) {
        if (at > 0 && !line.at(at - 1).isSpace())
            continue;
        const qsizetype start = at + key.size();
        qsizetype end = start;
        while (end < line.size() && !line.at(end).isSpace())
            ++end;
        return line.mid(start, end - start);
    }
    return std::nullopt;
}

// A line an encoder component wrote: "[libx264 @ 0x55d0c8b5e8c0] text", possibly with more than
// one tag; the text after the tags, or nothing for an untagged line.
std::optional<QStringView> componentText(QStringView line)
{
    bool tagged = false;
    // Only a bracket that holds " @ 0x" counts as a tag, and each tag peeled off lets the loop try
    // another. A line such as "[q] …" stays untagged.
    while (line.startsWith(QLatin1Char('['))) {
        const qsizetype close = line.indexOf(QLatin1String("] "));
        if (close < 0 || !line.left(close).contains(QLatin1String(" @ 0x")))
            break;
        line = line.mid(close + 2);
        tagged = true;
    }
    if (!tagged)
        return std::nullopt;
    return line;
}

bool startsWithAny(QStringView text, std::initializer_list<const char*> prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [text](const char* prefix) { return text.startsWith(QLatin1String(prefix)); });
}

// What an encoder says while it opens (libx264's choices).
bool isEncoderOpening(QStringView text)
{
    return startsWithAny(text, {"using SAR=", "using cpu capabilities:", "profile ", "264 - core "});
}

// What encoders print about their work when they close.
bool isEncoderStatistics(QStringView text)
{
    if (startsWithAny(text, {"Qavg:",
                             "frame I:",
                             "frame P:",
                             "frame B:",
                             "consecutive B-frames:",
                             "mb I ",
                             "mb P ",
                             "mb B ",
                             "8x8 transform intra:",
                             "coded y,u,v intra:",
                             "coded y,uvDC,uvAC intra:",
                             "i16 v,h,dc,p:",
                             "i8 v,h,dc,",
                             "i4 v,h,dc,",
                             "i8c dc,h,v,p:",
                             "Weighted P-Frames:",
                             "ref P L0:",
                             "ref B L0:",
                             "ref B L1:",
                             "kb/s:",
                             "final ratefactor:",
                             "direct mvs ",
                             "SSIM Mean ",
                             "PSNR Mean "}))
        return true;
    // "[aac @ 0x…] 2 frames left in the queue on closing"
    qsizetype digits = 0;
    // For "2 frames left in the queue on closing", one digit is counted and the rest must match
    // exactly.
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    return digits > 0 && text.mid(digits) == QLatin1String(" frames left in the queue on closing");
}

// Words ffmpeg and its libraries use when something went wrong ("Invalid" also covers "Invalid
// data found when processing input").
bool carriesErrorWord(QStringView text)
{
    static const char* const words[] = {"No space left on device",
                                        "Permission denied",
                                        "Invalid",
                                        "Error",
                                        "error",
                                        "not found",
                                        "Unknown",
                                        "Could not",
                                        "Cannot",
                                        "failed"};
    // The words are found as substrings anywhere in the text, so "errors" or "Unknown encoder"
    // also match.
    return std::any_of(std::begin(words), std::end(words),
                       [text](const char* word) { return text.contains(QLatin1String(word)); });
}

// "12", "-1.72", "70.3%", "(29.424db)", "QP:20.53": a number, perhaps after a label and with a unit.
bool isFigure(QStringView token)
{
    // A label is cut at its last colon ("QP:20.53" gives "20.53"). Signs and an opening bracket
    // are then dropped: "(29.424db" gives "29.424db", which starts with a digit.
    if (const qsizetype colon = token.lastIndexOf(QLatin1Char(':')); colon >= 0)
        token = token.mid(colon + 1);
    while (!token.isEmpty() && (token.front() == QLatin1Char('(') || token.front() == QLatin1Char('-') ||
                                token.front() == QLatin1Char('+')))
        token = token.mid(1);
    if (token.startsWith(QLatin1Char('.')))
        token = token.mid(1);
    return !token.isEmpty() && token.front().isDigit();
}

// A line of figures and labels, as encoders write about their work ("frame I:      1, Avg
// QP:24.32  kb/s: 1531.68"): at least as many figures as words; a label ("size:") is no word.
// A message quotes a number or two among more words ("Specified sample rate 7000 is not
// supported").
bool isFiguresAndLabels(QStringView text)
{
    qsizetype figures = 0;
    qsizetype words = 0;
    for (QStringView token : text.tokenize(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (token.endsWith(QLatin1Char(',')) || token.endsWith(QLatin1Char(';')) || token.endsWith(QLatin1Char(')')))
            token.chop(1);
        // A label such as "kb/s:" is counted neither as a figure nor as a word.
        if (token.endsWith(QLatin1Char(':')))
            continue;
        if (isFigure(token))
            ++figures;
        else if (std::any_of(token.begin(), token.end(), [](QChar c) { return c.isLetter(); }))
            ++words;
    }
    // "frame I: 1, Avg QP:24.32 kb/s: 1531.68" has 3 figures against 2 words, so it is a report.
    // "Specified sample rate 7000 is not supported" has 1 figure against 6 words, so it is not.
    return figures > 0 && figures >= words;
}

bool isConversionFailed(QStringView line)
{
    return line == QLatin1String("Conversion failed!");
}

// The size summary at the end: "video:188kB audio:62kB subtitle:0kB other streams:0kB …".
bool isSizeSummary(QStringView line)
{
    return line.startsWith(QLatin1String("video:")) && line.contains(QLatin1String(" audio:"));
}

} // namespace

std::optional<double> durationSeconds(QStringView line)
{
    // The Duration line is indented under "Input #", so leading blanks are skipped first.
    const QStringView text = trimmedStart(line);
    const QLatin1String key("Duration: ");
    if (!text.startsWith(key))
        return std::nullopt;
    QStringView value = text.mid(key.size());
    // Only the text before ", start:" is the clock. "N/A" then fails in clockSeconds.
    if (const qsizetype comma = value.indexOf(QLatin1Char(',')); comma >= 0)
        value = value.left(comma);
    return clockSeconds(value.trimmed());
}

std::optional<double> progressSeconds(QStringView line)
{
    if (encoderLineKind(line) != EncoderLine::Progress)
        return std::nullopt;
    const auto value = fieldValue(line, u"time=");
    return value ? clockSeconds(*value) : std::nullopt;
}

std::optional<double> progressFraction(std::optional<double> time, std::optional<double> duration)
{
    // A time past the end is held at 1 (65 s of 60 s gives 1.0), and a negative time is held at 0.
    if (!time || !duration || *duration <= 0)
        return std::nullopt;
    return std::clamp(*time / *duration, 0.0, 1.0);
}

EncoderLine encoderLineKind(QStringView line)
{
    // The blank test comes first, so line.at(0) below always has a character to read.
    if (line.trimmed().isEmpty())
        return EncoderLine::Blank;
    // Indented lines are headers before any error word is looked for. So an indented metadata
    // value holding "Error" never becomes the reason.
    if (line.at(0).isSpace())
        return EncoderLine::Header; // the details under a heading: build, libraries, streams, metadata
    // A "frame=" line without a "time=" field is not a progress line and falls through to the
    // tests below.
    if ((line.startsWith(QLatin1String("frame=")) || line.startsWith(QLatin1String("size="))) &&
        fieldValue(line, u"time="))
        return EncoderLine::Progress;
    if (startsWithAny(line, {"ffmpeg version ", "Input #", "Output #", "Stream mapping:", "Press [q] to stop",
                             "Please use -b:a or -b:v, -b is ambiguous"}))
        return EncoderLine::Header;
    if (isSizeSummary(line) || isConversionFailed(line))
        return EncoderLine::Report;
    if (line.startsWith(QLatin1String("Error initializing output stream ")))
        return EncoderLine::Consequence;
    // The tags are taken off before the word and figure tests, so the hex address in a tag never
    // counts as a figure.
    const auto componentSaid = componentText(line);
    const QStringView text = componentSaid ? *componentSaid : line;
    // The opening and statistics lists apply only to tagged lines. An untagged line starting with
    // "profile " still goes on to the error-word test.
    if (componentSaid && isEncoderOpening(text))
        return EncoderLine::Header;
    if (componentSaid && isEncoderStatistics(text))
        return EncoderLine::Report;
    // Error words are tested before the figure count, so a line of figures that says "error" is
    // still an Error.
    if (carriesErrorWord(text))
        return EncoderLine::Error;
    if (isFiguresAndLabels(text))
        return EncoderLine::Report;
    return EncoderLine::Message;
}

QString exitReason(const Platform::ExitStatus& exit)
{
    // Exited gives a text with the exit code and Signalled one with the signal number. Unknown,
    // and any kind outside the switch, falls through to the text for an unknown end.
    switch (exit.kind) {
    case Platform::ExitStatus::Kind::Exited:
        return QString::fromUtf8("終了コード %1").arg(exit.code);
    case Platform::ExitStatus::Kind::Signalled:
        return QString::fromUtf8("シグナル %1 で終了").arg(exit.code);
    case Platform::ExitStatus::Kind::Unknown:
        break;
    }
    return QString::fromUtf8("終了の状態が不明");
}

QString noOutputReason()
{
    return QString::fromUtf8("出力ファイルがありません");
}

QString failureReason(const QString& reasonLine, const Platform::ExitStatus& exit)
{
    if (!reasonLine.isEmpty())
        return reasonLine;
    // With no line of the encoder's own, a good exit can only mean a missing output. Any other
    // exit is described by its code or signal.
    return exit.succeeded() ? noOutputReason() : exitReason(exit);
}

EncoderOutput::EncoderOutput(int headLines, int lastLines, int lineLength)
    : m_headLimit(headLines), m_lastLimit(lastLines), m_lineLength(lineLength)
{}

void EncoderOutput::append(const QByteArray& bytes)
{
    // Carriage return and line feed each end a line. A "\r\n" pair therefore yields an empty line
    // between them, which take() drops as Blank.
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
            ++end;
        // The part of a line past the limit is dropped and only flagged. With a limit of 2000 and
        // 1990 bytes pending, a 25-byte piece adds 10 bytes and sets the cut mark.
        const qsizetype room = m_lineLength - m_pending.size();
        if (end - start > room)
            m_pendingCut = true;
        m_pending.append(bytes.constData() + start, std::min(end - start, std::max<qsizetype>(room, 0)));
        // A chunk that ends inside a line leaves those bytes pending for the next append() or for
        // finish().
        if (end == bytes.size())
            break;
        endLine();
        start = end + 1;
    }
}

void EncoderOutput::finish()
{
    if (!m_pending.isEmpty() || m_pendingCut)
        endLine();
}

void EncoderOutput::endLine()
{
    // The bytes are decoded only once the whole line is in, so a line split across chunks is
    // decoded as one.
    QString line = Platform::decodeFileName(m_pending);
    if (m_pendingCut)
        line += QChar(0x2026);
    m_pending.clear();
    m_pendingCut = false;
    take(line);
}

QString EncoderOutput::reasonLine() const
{
    // An error line outranks "Conversion failed!", and that outranks the last plain message.
    if (!m_lastError.isEmpty())
        return m_lastError;
    if (!m_conversionFailed.isEmpty())
        return m_conversionFailed;
    return m_lastMessage;
}

void EncoderOutput::take(const QString& line)
{
    const EncoderLine kind = encoderLineKind(line);
    switch (kind) {
    case EncoderLine::Blank:
        return;
    // Progress lines return before the previous-line bookkeeping. So they are never stored, and a
    // Consequence line looks back past them to its cause.
    case EncoderLine::Progress:
        if (const auto seconds = progressSeconds(line))
            m_time = seconds;
        return;
    case EncoderLine::Header:
        // Only the first Duration line found is kept. durationSeconds gives nothing for other
        // header lines, so the value stays empty until a Duration line comes.
        if (!m_duration)
            m_duration = durationSeconds(line);
        break;
    case EncoderLine::Error:
        m_lastError = line;
        break;
    case EncoderLine::Consequence:
        // Its cause says more than "Error initializing output stream …" does ("Specified sample
        // rate 7000 is not supported"), even without an error word of its own.
        m_lastError =
            m_previousKind == EncoderLine::Error || m_previousKind == EncoderLine::Message ? m_previousLine : line;
        break;
    case EncoderLine::Message:
        m_lastMessage = line;
        break;
    case EncoderLine::Report:
        if (isConversionFailed(line))
            m_conversionFailed = line;
        break;
    }
    m_previousKind = kind;
    m_previousLine = line;
    // The first headLimit kept lines go to the head, and later ones go to the tail. With limits of
    // 60 and 30 and 100 kept lines, there are 60 head lines, 30 last lines and 10 left out.
    if (m_head.size() < m_headLimit) {
        m_head.append(line);
        return;
    }
    m_last.push_back(line);
    if (qsizetype(m_last.size()) > m_lastLimit) {
        m_last.pop_front();
        ++m_leftOut;
    }
}
