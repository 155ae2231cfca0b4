#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// Text files of the program are UTF-8 when their bytes are valid UTF-8, otherwise Shift-JIS,
// so files written on Windows load unchanged. A UTF-8 byte-order mark is dropped; behind a
// UTF-16 byte-order mark (either byte order) the text is UTF-16.
QString decodeText(const QByteArray& bytes);
// Whether the bytes start with a UTF-16 byte-order mark, in either byte order.
bool startsWithUtf16Bom(const QByteArray& bytes);

// Whether the bytes are valid UTF-8.
bool isUtf8(const QByteArray& bytes);

// CR LF, a lone CR and a lone LF all end a line; the empty text after a final line break is
// not a line.
QStringList splitLines(const QString& text);

// The whole file, or nothing when it cannot be opened and read.
std::optional<QByteArray> readFileBytes(const QString& path);

} // namespace Platform
