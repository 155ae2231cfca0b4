/*
 * Builds the run log. begin replaces the file with a dated heading, and every later call hands its
 * lines to add, which appends them in one write. shellQuoted turns a pass's program and arguments
 * into one shell line. Each line goes out through the file-name encoding, so the raw bytes of
 * names are written back as those bytes.
 */
#include "run_log.h"

#include "encoder_output.h"
#include "file_names.h"
#include "files.h"
#include "paths.h"

#include <algorithm>

namespace {

const char* const kLogName = "kavetta-run.log";
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
// Before each line the encoder wrote, so its own indentation still shows.
const char* const kEncoderLine = "  | ";

// A name's raw byte (see file_names.h): U+DC80..U+DCFF.
bool isRawByte(QChar c)
{
    return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF;
}

bool isControl(QChar c)
{
    // Characters below the space, and DEL, would break or hide the log line, so quoted sends any
    // argument that holds one to the $'…' form.
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

bool isPlainWord(const QString& argument)
{
    static const QString plain = QStringLiteral("_@%+:,./-");
    return !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
        // Only ASCII letters and digits count, together with the listed punctuation. An empty
        // argument is never plain, so it comes out as ''.
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || plain.contains(c);
    });
}

QString hexEscape(uint value)
{
    // Two lowercase hex digits with zero padding, for example 0x1B gives \x1b. Controls and raw
    // bytes, after 0xDC00 is taken off, both stay within 0x00..0xFF.
    return QStringLiteral("\\x%1").arg(value, 2, 16, QLatin1Char('0'));
}

// $'…': the shell's own escapes for control characters and for the bytes of names.
QString dollarQuoted(const QString& argument)
{
    static const std::pair<char16_t, const char*> named[] = {
        {u'\\', "\\\\"}, {u'\'', "\\'"}, {u'\n', "\\n"}, {u'\t', "\\t"}, {u'\r', "\\r"}};
    QString text = QStringLiteral("$'");
    for (const QChar c : argument) {
        const auto escape = std::find_if(std::begin(named), std::end(named),
                                         [c](const auto& entry) { return entry.first == c.unicode(); });
        // The named escapes are checked first, so backslash, quote, line feed, tab and carriage
        // return get their short forms rather than \x codes. A raw byte such as U+DCFF is written
        // as \xff.
        if (escape != std::end(named))
            text += QLatin1String(escape->second);
        else if (isControl(c))
            text += hexEscape(c.unicode());
        else if (isRawByte(c))
            text += hexEscape(c.unicode() - 0xDC00);
        else
            text += c;
    }
    return text + QLatin1Char('\'');
}

QString quoted(const QString& argument)
{
    if (isPlainWord(argument))
        return argument;
    // Raw bytes alone do not need $'…'. They stay inside plain single quotes, and lineBytes writes
    // them back as the name's own bytes.
    if (std::any_of(argument.begin(), argument.end(), isControl))
        return dollarQuoted(argument);
    QString text = argument;
    // Each quote closes the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    text.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// A line as bytes: text as UTF-8, the bytes of names as they were.
QByteArray lineBytes(const QString& line)
{
    const auto bytes = Platform::encodeFileName(line);
    // When the line cannot be encoded as a file name, it falls back to plain UTF-8, so a line is
    // still written.
    return (bytes ? *bytes : line.toUtf8()) + '\n';
}

} // namespace

QString shellQuoted(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments)
        words << quoted(argument);
    return words.join(QLatin1Char(' '));
}

RunLog::RunLog(const QString& folder) : m_folder(folder), m_path(Platform::joinPath(folder, QLatin1String(kLogName))) {}

bool RunLog::begin(const QDateTime& time)
{
    // The result is not checked. A folder that cannot be made shows up as the write below failing.
    Platform::createFolders(m_folder);
    const QString heading = QString::fromUtf8("Kavetta の実行 %1").arg(time.toString(QLatin1String(kTimeFormat)));
    return Platform::replaceFileContents(m_path, lineBytes(heading));
}

void RunLog::passStarted(const Pass& pass)
{
    add({QString(), QString::fromUtf8("ファイル %1 パス %2/%3").arg(pass.file).arg(pass.pass).arg(pass.passCount),
         QString::fromUtf8("入力: ") + pass.input, QString::fromUtf8("出力: ") + pass.output,
         QString::fromUtf8("コマンド: ") + shellQuoted(QStringList{pass.program} + pass.arguments)});
}

void RunLog::passEnded(const Platform::ExitStatus& exit, const EncoderOutput& errorOutput)
{
    QStringList lines{QString::fromUtf8("終了: ") + exitReason(exit)};
    const QStringList head = errorOutput.headLines();
    const QStringList last = errorOutput.lastLines();
    if (!head.isEmpty())
        lines << QString::fromUtf8("エンコーダーの出力:");
    for (const QString& line : head)
        lines << QLatin1String(kEncoderLine) + line;
    if (errorOutput.linesLeftOut() > 0)
        lines << QLatin1String(kEncoderLine) + QString::fromUtf8("…（%1 行省略）…").arg(errorOutput.linesLeftOut());
    for (const QString& line : last)
        lines << QLatin1String(kEncoderLine) + line;
    add(lines);
}

void RunLog::passCancelled()
{
    add({QString::fromUtf8("キャンセルされました")});
}

void RunLog::itemNotConverted(int file, const QString& input, const QString& reason)
{
    add({QString(), QString::fromUtf8("ファイル %1").arg(file), QString::fromUtf8("入力: ") + input,
         QString::fromUtf8("変換しません: ") + reason});
}

void RunLog::runStopped(int signalNumber)
{
    add({QString(), QString::fromUtf8("シグナル %1 を受けて実行を止めました").arg(signalNumber)});
}

void RunLog::end(const QDateTime& time)
{
    add({QString(), QString::fromUtf8("終了 %1").arg(time.toString(QLatin1String(kTimeFormat)))});
}

bool RunLog::add(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += lineBytes(line);
    // The file is appended to and closed in this one call for each entry.
    return Platform::appendToFile(m_path, bytes);
}
