#pragma once

#include <QChar>
#include <QStringView>

// Names compared the way Windows compares file and profile names here: ASCII letters without
// regard to case, every other character exactly. Inline, as the file search calls it for
// every character of every name it reads.
namespace Platform {

inline bool sameIgnoringAsciiCase(QChar a, QChar b)
{
    char16_t x = a.unicode();
    char16_t y = b.unicode();
    if (x >= u'A' && x <= u'Z')
        x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z')
        y = char16_t(y + 32);
    return x == y;
}

inline bool sameIgnoringAsciiCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameIgnoringAsciiCase(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

} // namespace Platform
