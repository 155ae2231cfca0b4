#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Names in the file system are bytes; inside the program they are text. Bytes that do not
// read as UTF-8 (names from Windows archives, cards mounted with another character set) are
// carried in the text as the code units U+DC80 to U+DCFF, one per byte, so every name goes
// back to exactly the bytes it came from. Only this layer turns text into names and back.
namespace Platform {

// The text for a name as the file system holds it; never loses a byte.
QString decodeFileName(const QByteArray& bytes);

// The bytes of the name a text stands for, or nothing when the text holds a character that
// no name can hold (NUL, or a half of a UTF-16 pair that no name decodes to).
std::optional<QByteArray> encodeFileName(const QString& name);

// The bytes of a command-line argument as the system passed them (argv), as text.
inline QString decodeArgument(const char* argument)
{
    return decodeFileName(QByteArray(argument));
}

// A name or path for showing to people: each part that is not UTF-8 is read as Shift-JIS where
// its bytes are valid Shift-JIS, else as Latin-1; control characters (a line feed in a name)
// show as their visible symbols, so the whole name reads on one line.
QString displayFileName(const QString& name);

// The file name part of a path (after the last separator), shown as displayFileName shows it.
QString shownFileName(const QString& path);

} // namespace Platform
