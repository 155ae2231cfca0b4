/*
 * Carries names between file-system bytes and program text without losing a byte. decodeFileName
 * turns valid UTF-8 into characters and each other byte b into the lone unit U+DC00 + b.
 * encodeFileName turns those units back into their bytes, so a decoded name encodes to its
 * original bytes. displayFileName reads escaped parts in another character set and makes controls
 * visible, so its text is for showing, not for encoding back.
 */
#include "file_names.h"

#include "paths.h"

#include <QStringDecoder>
#include <QStringList>

namespace Platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // byte b travels as U+DC00 + b (b is 0x80..0xFF)

bool isEscapedByte(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

bool isAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when there is none there
// (overlong forms, surrogates and values above U+10FFFF are not well formed).
int utf8SequenceLength(const unsigned char* bytes, qsizetype i, qsizetype size)
{
    const unsigned char lead = bytes[i];
    // Tests that byte i + k exists and lies in low..high. The narrower second-byte ranges below
    // exclude overlong forms (E0, F0), values above U+10FFFF (F4) and surrogates (ED). ED A0 80
    // would be U+D800, so A0 fails 80..9F and all three bytes are escaped instead; no decoded
    // character can look like an escape.
    auto trail = [&](qsizetype k, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i + k < size && bytes[i + k] >= low && bytes[i + k] <= high;
    };
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return trail(1) ? 2 : 0;
    if (lead == 0xE0)
        return trail(1, 0xA0) && trail(2) ? 3 : 0;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return trail(1) && trail(2) ? 3 : 0;
    if (lead == 0xED)
        return trail(1, 0x80, 0x9F) && trail(2) ? 3 : 0;
    if (lead == 0xF0)
        return trail(1, 0x90) && trail(2) && trail(3) ? 4 : 0;
    if (lead >= 0xF1 && lead <= 0xF3)
        return trail(1) && trail(2) && trail(3) ? 4 : 0;
    if (lead == 0xF4)
        return trail(1, 0x80, 0x8F) && trail(2) && trail(3) ? 4 : 0;
    return 0;
}

QString visibleControls(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x20)
            text[i] = QChar(char16_t(0x2400 + unit)); // the control pictures block: "␊" for a line feed
        else if (unit == 0x7F)
            text[i] = QChar(char16_t(0x2421));
        else if (unit >= 0x80 && unit <= 0x9F)
            text[i] = QChar(char16_t(0xFFFD));
    }
    return text;
}

// One part of a path (between separators) that holds bytes that are not UTF-8.
QString readablePart(const QString& part)
{
    // The caller has checked that the part encodes; these are its original bytes with the escapes
    // turned back.
    const QByteArray bytes = *encodeFileName(part);
    // isValid is false when Qt offers no Shift-JIS codec; Latin-1 then reads every byte.
    QStringDecoder shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless);
    if (shiftJis.isValid()) {
        QString text = shiftJis.decode(bytes);
        if (!shiftJis.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QString decodeFileName(const QByteArray& bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // ConvertInitialBom keeps a leading byte-order mark as U+FEFF instead of dropping it, so the
    // text encodes back to the same bytes.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Decode what is well formed; keep every other byte as its escape.
    text.clear();
    text.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    // Example: bytes 66 E9 6F give "f", then U+DCE9 (E9 leads a three-byte form but 6F is no trail
    // byte), then "o".
    for (qsizetype i = 0; i < size;) {
        const int length = utf8SequenceLength(data, i, size);
        if (length == 0) {
            text.append(QChar(char16_t(kEscapeBase + data[i])));
            ++i;
        } else {
            text.append(QString::fromUtf8(bytes.constData() + i, length));
            i += length;
        }
    }
    return text;
}

std::optional<QByteArray> encodeFileName(const QString& name)
{
    // Without any surrogate unit the text is plain UTF-16 and converts in one call; a surrogate,
    // paired or not, needs the unit-by-unit path.
    bool plain = true;
    for (const QChar c : name) {
        if (c.unicode() == 0)
            return std::nullopt;
        if (c.isSurrogate())
            plain = false;
    }
    if (plain)
        return name.toUtf8();
    QByteArray bytes;
    bytes.reserve(name.size() * 3);
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = name.at(i).unicode();
        if (QChar::isHighSurrogate(unit)) {
            if (i + 1 >= size || !QChar::isLowSurrogate(name.at(i + 1).unicode()))
                return std::nullopt;
            bytes.append(QStringView(name).mid(i, 2).toUtf8());
            ++i;
        } else if (isEscapedByte(unit)) {
            bytes.append(char(unit - kEscapeBase));
        } else if (QChar::isLowSurrogate(unit)) {
            return std::nullopt;
        } else {
            const QChar c(unit);
            bytes.append(QStringView(&c, 1).toUtf8());
        }
    }
    return bytes;
}

QString displayFileName(const QString& name)
{
    bool escaped = false;
    bool control = false;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        escaped = escaped || isEscapedByte(unit);
        control = control || unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
    }
    if (!escaped && !control)
        return name;
    if (!escaped)
        return visibleControls(name);
    // Shift-JIS never uses "/" inside a character, so the parts can be read one by one.
    const QStringList parts = name.split(QLatin1Char('/'));
    QStringList shown;
    shown.reserve(parts.size());
    for (const QString& part : parts) {
        bool partEscaped = false;
        for (const QChar c : part)
            partEscaped = partEscaped || isEscapedByte(c.unicode());
        // visibleControls runs after the reading too, as Latin-1 can yield C1 controls: byte 0x85
        // gives U+0085, shown as U+FFFD. A part that does not encode is shown as it stands.
        shown.append(visibleControls(partEscaped && encodeFileName(part) ? readablePart(part) : part));
    }
    return shown.join(QLatin1Char('/'));
}

QString shownFileName(const QString& path)
{
    return displayFileName(extractFileName(path));
}

} // namespace Platform
