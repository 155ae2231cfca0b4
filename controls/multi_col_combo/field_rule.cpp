/*
 * Splits a combo line into fields in one pass, with an index that only moves forward, and picks
 * one field out for FieldOf.
 */
#include "field_rule.h"

namespace {

bool isBlankOrControl(QChar c)
{
    // Code 0 is not counted, so a NUL character stays part of a field.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

} // namespace

QStringList SplitFields(const QString& line)
{
    QStringList fields;
    const qsizetype size = line.size();
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < size && isBlankOrControl(line.at(i)))
            ++i;
    };

    skipBlanks();
    while (i < size) {
        QString field;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < size) {
                const QChar c = line.at(i);
                if (c == QLatin1Char('"')) {
                    // Two quotes in a row add one quote and stay in the field: "a""b" gives a"b.
                    if (i + 1 < size && line.at(i + 1) == QLatin1Char('"')) {
                        field.append(c);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.append(c);
                ++i;
            }
        } else {
            // Surrogate halves are neither a comma nor a blank, so a character is taken whole.
            const qsizetype start = i;
            while (i < size && line.at(i) != QLatin1Char(',') && !isBlankOrControl(line.at(i)))
                ++i;
            field = line.mid(start, i - start);
        }
        fields.append(field);

        skipBlanks();
        if (i < size && line.at(i) == QLatin1Char(',')) {
            // The loop ends here without reading another field, so a final comma adds its empty
            // field now: "a," gives "a" and "".
            if (i == size - 1)
                fields.append(QString());
            ++i;
            skipBlanks();
        }
    }
    return fields;
}

QString FieldOf(const QString& line, int index)
{
    // A negative index gives empty text without splitting.
    if (index < 0)
        return QString();
    const QStringList fields = SplitFields(line);
    return index < fields.size() ? fields.at(index) : QString();
}
