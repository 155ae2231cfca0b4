#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Profile (ini) files as Windows reads and writes them: "[section]" lines, "key=value" lines,
// names matched without regard to ASCII letter case, the first of duplicate sections or keys
// counting. A write changes or adds only the lines of the keys it sets and keeps every other byte
// of the file, so comments, foreign sections and the file's own line breaks survive.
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

    // Sets the key, adding the section at the end and the key at the end of its section when
    // missing. The value is written in UTF-8, enclosed in quotes when reading would otherwise
    // trim it. False, and nothing changed, when a name or the value holds a line break (it
    // would split the line) or a character UTF-8 cannot carry.
    bool setValue(const QString& section, const QString& key, const QString& value);

    // A folder or file path, kept by the exact bytes of its name (see file_names.h). The key
    // holds the name as text, as a settings file written on Windows does. A name that text
    // cannot carry (bytes that are not UTF-8, a line break) is marked: "<key>Bytes" holds its
    // bytes percent-encoded (ASCII, so any reading of the file keeps them) and the key a
    // readable form, each such byte or break shown as U+FFFD. The mark counts only while the key
    // still holds that readable form: a key changed since by hand or by another program wins.
    // Nothing when the key is missing or its line is neither UTF-8 nor Shift-JIS.
    std::optional<QString> path(const QString& section, const QString& key) const;
    // Sets the key to the path, with the mark when the name needs one and without any other.
    // False, and nothing changed, when the path holds a character no name can hold.
    bool setPath(const QString& section, const QString& key, const QString& path);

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
    void removeKey(const QString& section, const QString& key);
    // The value's bytes as the file holds them, trimmed and unquoted as value() is.
    std::optional<QByteArray> valueBytes(const QString& section, const QString& key) const;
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

// How long a write waits for another copy of the program writing the same file, and how old a
// lock file must be to count as left behind (a copy that hangs or was killed while writing).
constexpr int kProfileLockWaitMs = 2000;
constexpr int kProfileLockStaleMs = 5000;

// Reads the file, lets edit change it, and replaces the file with the result, all while holding
// the file's lock ("<file>.lock" beside it): two copies of the program writing at the same
// moment take turns, each reading what the other left, so their keys never mix and the last to
// write wins whole. A lock that cannot be had within kProfileLockWaitMs is written past: losing
// the user's settings to a stuck lock would be worse than the rare mix. The file is replaced as
// a whole, so it is never left half written. False, with the file as it was, when edit refuses,
// when an existing file cannot be read (its content would be lost) or the file cannot be written.
bool updateProfile(const QString& path, const std::function<bool(ProfileText&)>& edit);

// Sets one key in the file, as updateProfile does, creating the file, section and key as needed.
bool writeProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

// The path stored under the key (see ProfileText::path), cut to kProfileValueLimit characters;
// nothing when the file, section or key is missing or the value names no path.
std::optional<QString> readProfilePath(const QString& path, const QString& section, const QString& key);
// Sets one path, as updateProfile does.
bool writeProfilePath(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace Platform
