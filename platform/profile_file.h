#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Profile (ini) files as Windows reads and writes them: "[section]" lines, "key=value" lines,
// names matched without regard to ASCII letter case, the first of duplicate sections or keys
// counting. A write changes or adds one line and keeps every other byte of the file, so
// comments, foreign sections and the file's own line breaks survive.
namespace Platform {

// The longest value a read hands back; the rest of a longer value is cut off.
constexpr qsizetype kProfileValueLimit = 2047;

// The lines of one profile file, each kept as the bytes it was read from.
class ProfileText
{
public:
    ProfileText() = default;
    explicit ProfileText(const QByteArray& bytes);

    // The value of the key in the section, trimmed of blanks and of one pair of enclosing
    // quotes; nothing when the section or key is missing (a line without "=" is no key).
    std::optional<QString> value(const QString& section, const QString& key) const;

    // The value's bytes as the file holds them, trimmed and unquoted as value() is.
    std::optional<QByteArray> valueBytes(const QString& section, const QString& key) const;

    // Sets the key, adding the section at the end and the key at the end of its section when
    // missing. The value is written in UTF-8, enclosed in quotes when reading would otherwise
    // trim it. False, and nothing changed, when a name or the value holds a line break (it
    // would split the line) or a character UTF-8 cannot carry.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // The same with the value's bytes written as they are.
    bool setValueBytes(const QString& section, const QString& key, const QByteArray& value);

    QByteArray bytes() const;

private:
    struct Line
    {
        QByteArray content;
        QByteArray lineBreak; // empty on a last line without one
    };
    struct Entry
    {
        QString name;
        std::optional<QString> value; // a line without "=" has none
    };

    static std::optional<QString> sectionName(const QString& text);
    static Entry entryOf(const QString& text);
    bool setStoredValue(const QString& section, const QString& key, const QByteArray& stored);
    QString textOf(qsizetype line) const;
    // The first section of that name: its header line, and the line after its last line.
    bool findSection(const QString& section, qsizetype& header, qsizetype& end) const;
    qsizetype findKey(qsizetype header, qsizetype end, const QString& key) const;
    // The line of the key in the first section of that name, or -1.
    qsizetype keyLine(const QString& section, const QString& key) const;
    QByteArray newLineBreak() const;

    QList<Line> m_lines;
};

// The value of a key in the file, cut to kProfileValueLimit characters; nothing when the file,
// section or key is missing or the file cannot be read.
std::optional<QString> readProfileString(const QString& path, const QString& section, const QString& key);

// Sets a key in the file, creating the file, section and key as needed. The file is replaced as
// a whole, so it is never left half written. False when it could not be written, including when
// an existing file cannot be read (its content would otherwise be lost).
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

// Paths are kept by the exact bytes of their names (see file_names.h). A name whose bytes are
// UTF-8 is stored as any text is; one whose bytes are not is stored as those very bytes when
// they read as Shift-JIS, so its line reads as Shift-JIS, as a line of a settings file written on
// Windows does, and gives the same bytes back. Nothing when the file cannot carry the name: a line
// break in it, or bytes that are neither (they would read back as another name).
std::optional<QByteArray> storedPathBytes(const QString& path);
// The path a stored value names: nothing when its bytes are neither UTF-8 nor exactly Shift-JIS,
// as such a value would name another folder than the one it was written for.
std::optional<QString> pathOfStoredBytes(const QByteArray& bytes);

// The path stored under the key (cut to kProfileValueLimit characters); nothing when the file,
// section or key is missing or the value names no path.
std::optional<QString> readProfilePath(const QString& path, const QString& section, const QString& key);
// Sets the key to the bytes as they are, as writeProfileString does.
bool writeProfileBytes(const QString& path, const QString& section, const QString& key, const QByteArray& value);

} // namespace Platform
