#include "profile_file.h"

#include "ascii_case.h"
#include "file_names.h"
#include "files.h"
#include "text_file.h"

#include <QLockFile>
#include <QStringDecoder>

namespace Platform {

namespace {

// Blanks, quotes and line breaks are single bytes that no UTF-8 or Shift-JIS character holds,
// so each rule below serves a line's text and its bytes alike.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

template <typename Text> Text trimmedBlanks(const Text& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

template <typename Text> bool enclosedInQuotes(const Text& text)
{
    return text.size() >= 2 && isQuote(text.front()) && text.back() == text.front();
}

// A value as reading gives it back: trimmed of blanks and of one pair of enclosing quotes.
template <typename Text> Text trimmedAndUnquoted(const Text& value)
{
    const Text trimmed = trimmedBlanks(value);
    return enclosedInQuotes(trimmed) ? trimmed.mid(1, trimmed.size() - 2) : trimmed;
}

bool holdsLineBreakOrNul(const QString& text)
{
    for (QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return true;
    }
    return false;
}

// Quotes keep a value that reading would trim as it is.
QByteArray quotedWhenTrimmed(const QByteArray& value)
{
    if (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) || enclosedInQuotes(value)))
        return '"' + value + '"';
    return value;
}

std::optional<QString> cutToValueLimit(std::optional<QString> value)
{
    if (value && value->size() > kProfileValueLimit) {
        qsizetype length = kProfileValueLimit;
        if (value->at(length - 1).isHighSurrogate())
            --length; // never half a character
        value->truncate(length);
    }
    return value;
}

// The key beside a path's key that marks a name text cannot carry.
QString markKey(const QString& key)
{
    return key + QStringLiteral("Bytes");
}

// Whether the name's bytes need the mark: the key's text would give other bytes back, or its
// line would break in two.
bool needsMark(const QByteArray& name)
{
    return !isUtf8(name) || name.contains('\r') || name.contains('\n');
}

// What the key holds for a marked name: the name as it reads, each byte that is not UTF-8 and
// each line break shown as U+FFFD. Built from the name's own escapes, so the same bytes always
// give the same text and a reading can tell whether the key still holds it.
QString readableName(const QByteArray& name)
{
    QString text = decodeFileName(name);
    for (QChar& c : text) {
        if ((c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF) || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QChar(QChar::ReplacementCharacter);
    }
    return text;
}

// "/" stays as it is, so the mark still reads as a path.
QByteArray markOf(const QByteArray& name)
{
    return name.toPercentEncoding("/");
}

std::optional<QByteArray> nameOfMark(const QString& mark)
{
    for (QChar c : mark) {
        if (c.unicode() >= 0x80)
            return std::nullopt;
    }
    const QByteArray name = QByteArray::fromPercentEncoding(mark.toLatin1());
    if (name.isEmpty() || name.contains('\0'))
        return std::nullopt;
    return name;
}

// Whether a line's bytes read as text without a fault, as UTF-8 or else as Shift-JIS (the way
// each line is read): a value that does not stands for no name the user could have meant.
bool readsAsText(const QByteArray& bytes)
{
    if (isUtf8(bytes))
        return true;
    QStringDecoder shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (!shiftJis.isValid())
        return false;
    const QString text = shiftJis.decode(bytes);
    return !shiftJis.hasError();
}

} // namespace

ProfileText::ProfileText(const QByteArray& fileBytes)
{
    // A file an editor saved as "Unicode" (UTF-16 behind its byte-order mark) is taken as the
    // text it holds; written back, it is UTF-8 like every file the program writes.
    const QByteArray bytes = startsWithUtf16Bom(fileBytes) ? decodeText(fileBytes).toUtf8() : fileBytes;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype breakLength = (c == '\r' && i + 1 < size && bytes.at(i + 1) == '\n') ? 2 : 1;
        m_lines.append({bytes.mid(start, i - start), bytes.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < size)
        m_lines.append({bytes.mid(start), QByteArray()});
}

// Each line is read on its own, UTF-8 when it is valid UTF-8, else Shift-JIS: a file from
// Windows that has since had values written into it in UTF-8 still reads right line by line.
QString ProfileText::textOf(qsizetype line) const
{
    return decodeText(m_lines.at(line).content);
}

std::optional<QString> ProfileText::sectionName(const QString& text)
{
    const QString line = trimmedBlanks(text);
    if (!line.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = line.indexOf(QLatin1Char(']'), 1);
    return trimmedBlanks(line.mid(1, close < 0 ? -1 : close - 1));
}

ProfileText::Entry ProfileText::entryOf(const QString& text)
{
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {trimmedBlanks(text), std::nullopt};
    return {trimmedBlanks(text.left(equals)), trimmedAndUnquoted(text.mid(equals + 1))};
}

bool ProfileText::findSection(const QString& section, qsizetype& header, qsizetype& end) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const std::optional<QString> name = sectionName(textOf(i));
        if (!name || !sameIgnoringAsciiCase(*name, section))
            continue;
        header = i;
        end = i + 1;
        while (end < m_lines.size() && !sectionName(textOf(end)))
            ++end;
        return true;
    }
    return false;
}

qsizetype ProfileText::findKey(qsizetype header, qsizetype end, const QString& key) const
{
    for (qsizetype i = header + 1; i < end; ++i) {
        const Entry entry = entryOf(textOf(i));
        if (entry.value && sameIgnoringAsciiCase(entry.name, key))
            return i;
    }
    return -1;
}

qsizetype ProfileText::keyLine(const QString& section, const QString& key) const
{
    qsizetype header = 0;
    qsizetype end = 0;
    if (!findSection(section, header, end))
        return -1;
    return findKey(header, end, key);
}

std::optional<QString> ProfileText::value(const QString& section, const QString& key) const
{
    const qsizetype line = keyLine(section, key);
    if (line < 0)
        return std::nullopt;
    return entryOf(textOf(line)).value;
}

std::optional<QByteArray> ProfileText::valueBytes(const QString& section, const QString& key) const
{
    const qsizetype line = keyLine(section, key);
    if (line < 0)
        return std::nullopt;
    const QByteArray& content = m_lines.at(line).content;
    return trimmedAndUnquoted(content.mid(content.indexOf('=') + 1));
}

QByteArray ProfileText::newLineBreak() const
{
    for (const Line& line : m_lines) {
        if (!line.lineBreak.isEmpty())
            return line.lineBreak;
    }
    return QByteArrayLiteral("\n");
}

bool ProfileText::setValue(const QString& section, const QString& key, const QString& value)
{
    if (holdsLineBreakOrNul(value) || !QStringView(value).isValidUtf16())
        return false;
    return setStoredValue(section, key, quotedWhenTrimmed(value.toUtf8()));
}

bool ProfileText::setStoredValue(const QString& section, const QString& key, const QByteArray& stored)
{
    if (holdsLineBreakOrNul(section) || holdsLineBreakOrNul(key))
        return false;
    if (section.contains(QLatin1Char(']')) || key.contains(QLatin1Char('=')) || trimmedBlanks(key) != key ||
        trimmedBlanks(section) != section)
        return false;
    if (!QStringView(section).isValidUtf16() || !QStringView(key).isValidUtf16())
        return false;

    const QByteArray lineBreak = newLineBreak();
    const auto ensureBreakBefore = [&](qsizetype position) {
        if (position > 0 && m_lines[position - 1].lineBreak.isEmpty())
            m_lines[position - 1].lineBreak = lineBreak;
    };

    qsizetype header = 0;
    qsizetype end = 0;
    if (!findSection(section, header, end)) {
        ensureBreakBefore(m_lines.size());
        m_lines.append({(QLatin1Char('[') + section + QLatin1Char(']')).toUtf8(), lineBreak});
        m_lines.append({(key + QLatin1Char('=')).toUtf8() + stored, lineBreak});
        return true;
    }
    const qsizetype line = findKey(header, end, key);
    if (line >= 0) {
        // The key keeps its spelling in the file; only its value changes.
        m_lines[line].content = (entryOf(textOf(line)).name + QLatin1Char('=')).toUtf8() + stored;
        return true;
    }
    // A new key goes after the section's last line that holds anything, before blank lines
    // that part it from the next section.
    qsizetype position = end;
    while (position > header + 1 && trimmedBlanks(textOf(position - 1)).isEmpty())
        --position;
    ensureBreakBefore(position);
    m_lines.insert(position, {(key + QLatin1Char('=')).toUtf8() + stored, lineBreak});
    return true;
}

void ProfileText::removeKey(const QString& section, const QString& key)
{
    for (qsizetype line = keyLine(section, key); line >= 0; line = keyLine(section, key)) {
        // A file that ended without a line break still does.
        if (m_lines.at(line).lineBreak.isEmpty() && line > 0)
            m_lines[line - 1].lineBreak.clear();
        m_lines.removeAt(line);
    }
}

std::optional<QString> ProfileText::path(const QString& section, const QString& key) const
{
    const std::optional<QString> text = value(section, key);
    if (!text)
        return std::nullopt;
    if (const std::optional<QString> mark = value(section, markKey(key))) {
        const std::optional<QByteArray> name = nameOfMark(*mark);
        if (name && readableName(*name) == *text)
            return decodeFileName(*name);
    }
    if (!readsAsText(*valueBytes(section, key)))
        return std::nullopt;
    return text;
}

bool ProfileText::setPath(const QString& section, const QString& key, const QString& path)
{
    const std::optional<QByteArray> name = encodeFileName(path);
    if (!name)
        return false;
    ProfileText edited = *this;
    if (!needsMark(*name)) {
        if (!edited.setValue(section, key, path))
            return false;
        edited.removeKey(section, markKey(key));
    } else {
        if (!edited.setValue(section, key, readableName(*name)))
            return false;
        const QString mark = markKey(key);
        const QByteArray bytes = markOf(*name);
        if (edited.keyLine(section, mark) >= 0) {
            if (!edited.setValue(section, mark, QString::fromLatin1(bytes)))
                return false;
        } else {
            // A new mark goes right below its key, where a reader of the file looks for it.
            const qsizetype line = edited.keyLine(section, key);
            Line added{mark.toUtf8() + '=' + bytes, edited.newLineBreak()};
            if (edited.m_lines.at(line).lineBreak.isEmpty())
                std::swap(added.lineBreak, edited.m_lines[line].lineBreak);
            edited.m_lines.insert(line + 1, added);
        }
    }
    *this = edited;
    return true;
}

QByteArray ProfileText::bytes() const
{
    QByteArray result;
    for (const Line& line : m_lines)
        result += line.content + line.lineBreak;
    return result;
}

std::optional<QString> readProfileString(const QString& path, const QString& section, const QString& key)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return cutToValueLimit(ProfileText(*bytes).value(section, key));
}

std::optional<QString> readProfilePath(const QString& path, const QString& section, const QString& key)
{
    const std::optional<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return cutToValueLimit(ProfileText(*bytes).path(section, key));
}

bool updateProfile(const QString& path, const std::function<bool(ProfileText&)>& edit)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(kProfileLockStaleMs);
    // Had or not, the write goes ahead (see the header); a lock that was had is given up, its
    // file removed, when the function returns. Qt names the lock file through UTF-8, so beside a
    // file whose folder's name is not UTF-8 no lock can be made and the write goes ahead alone.
    lock.tryLock(kProfileLockWaitMs);

    QByteArray before;
    const bool existed = fileExists(path);
    if (existed) {
        const std::optional<QByteArray> bytes = readFileBytes(path);
        if (!bytes)
            return false;
        before = *bytes;
    }
    ProfileText text(before);
    if (!edit(text))
        return false;
    const QByteArray after = text.bytes();
    if (after == before && existed)
        return true;
    return replaceFileContents(path, after);
}

bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    return updateProfile(path, [&](ProfileText& text) { return text.setValue(section, key, value); });
}

bool writeProfilePath(const QString& path, const QString& section, const QString& key, const QString& value)
{
    return updateProfile(path, [&](ProfileText& text) { return text.setPath(section, key, value); });
}

} // namespace Platform
