/*
 * Turns file bytes into text and lines. readFileBytes loads a whole file by its encoded name,
 * decodeText chooses UTF-16, UTF-8 or Shift-JIS from the bytes, and splitLines breaks the result
 * at any of the three line endings.
 */
#include "text_file.h"

#include "file_names.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

const char kUtf16LittleEndianBom[] = "\xFF\xFE";
const char kUtf16BigEndianBom[] = "\xFE\xFF";

} // namespace

bool startsWithUtf16Bom(const QByteArray& bytes)
{
    return bytes.startsWith(kUtf16LittleEndianBom) || bytes.startsWith(kUtf16BigEndianBom);
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes); // the decoding happens when the text is made
    return !utf8.hasError();
}

QString decodeText(const QByteArray& bytes)
{
    // An editor's "Unicode" choice writes UTF-16 behind its byte-order mark.
    if (startsWithUtf16Bom(bytes)) {
        const auto encoding =
            bytes.startsWith(kUtf16LittleEndianBom) ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE;
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        // The two mark bytes are skipped before decoding, so the mark never reaches the text.
        return QString(decoder.decode(QByteArrayView(bytes).sliced(2)));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // A Qt build without Shift_JIS yields an invalid decoder. Latin-1 then maps each byte to
        // one character, so no byte is lost.
        QStringDecoder shiftJis("Shift_JIS");
        text = shiftJis.isValid() ? QString(shiftJis.decode(bytes)) : QString::fromLatin1(bytes);
    }
    // A UTF-8 byte-order mark decodes to U+FEFF and is dropped here.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR followed by LF is one break: "a\r\nb\rc\n" gives a, b and c, with no empty fourth
        // line.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A final line without a break, like c in "a\nc", still counts.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QByteArray> readFileBytes(const QString& path)
{
    const auto name = encodeFileName(path);
    // A name that cannot be encoded, or an empty one, is treated as unreadable.
    if (!name || name->isEmpty())
        return std::nullopt;
    const int fd = ::open(name->constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than failing the whole file.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ::close(fd);
            return std::nullopt; // a folder, or a read error
        }
        if (got == 0)
            break;
        bytes.append(buffer, qsizetype(got));
    }
    ::close(fd);
    return bytes;
}

} // namespace Platform
