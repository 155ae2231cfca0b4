/*
 * Parses the framework's integer syntax and builds its conversion errors. TryStrToInt reads the
 * text in one pass (blanks, sign, base prefix, then digits), StrToInt turns its empty result into
 * an exception, and assignError names the two classes through their meta-objects.
 */
#include "conversions.h"

#include <QObject>

#include <limits>

namespace Framework {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

std::optional<int> TryStrToInt(const QString& text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    // Only spaces are skipped; a tab, or a blank after the digits, reaches the digit loop and
    // fails there.
    while (i < size && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < size && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // The one-character prefix is tried first, so "x1F" and "$1F" both read as 31, and "-$10" as
    // -16.
    if (i < size &&
        (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < size && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing after the sign or prefix, as in "", "-" or "0x", is not a number.
    if (i == size)
        return std::nullopt;

    // Accumulated as a magnitude so that the most negative number still fits.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    qint64 magnitude = 0;
    for (; i < size; ++i) {
        const int digit = hexDigit(text.at(i));
        if (digit < 0 || digit >= base)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        // Checked after every digit, so the 64-bit magnitude stays far from overflow;
        // "-2147483648" passes with limit 2147483648, "2147483648" fails with limit 2147483647.
        if (magnitude > limit)
            return std::nullopt;
    }
    return int(negative ? -magnitude : magnitude);
}

int StrToInt(const QString& text)
{
    const std::optional<int> value = TryStrToInt(text);
    if (!value)
        throw EConvertError(QString::fromUtf8("'%1' は整数ではありません").arg(text));
    return *value;
}

EConvertError assignError(const QObject* source, const QObject* target)
{
    const QString sourceName = source ? QString::fromLatin1(source->metaObject()->className()) : QStringLiteral("nil");
    const QString targetName = target ? QString::fromLatin1(target->metaObject()->className()) : QStringLiteral("nil");
    return EConvertError(QString::fromUtf8("%1 を %2 に代入することはできません").arg(sourceName, targetName));
}

} // namespace Framework
