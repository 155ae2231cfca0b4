/*
 * Splits and colours the label's text and places it vertically, as plain functions apart from
 * painting. gradientRuns measures the text in Shift-JIS bytes to find where a three-colour
 * gradation turns, and runColor gives each character of a run its colour.
 */
#include "shadow_text.h"

#include "gradients.h"

namespace ShadowText {

int shiftJisLength(QChar c)
{
    const ushort u = c.unicode();
    return (u < 0x80 || (u >= 0xff61 && u <= 0xff9f)) ? 1 : 2;
}

int shiftJisLength(const QString& text)
{
    int length = 0;
    for (QChar c : text)
        length += shiftJisLength(c);
    return length;
}

Split splitForThreeColors(const QString& text)
{
    // Example: "aあb" counts 1+2+1 = 4 bytes, so n is 2; 'a' brings bytes to 1 and 'あ' to 3, giving
    // "aあ" and "b".
    const int n = shiftJisLength(text) / 2;
    // Characters are taken while byte n is still ahead: the one holding byte n is taken whole,
    // also when byte n is its lead byte.
    int bytes = 0;
    int chars = 0;
    while (chars < text.size() && bytes < n)
        bytes += shiftJisLength(text[chars++]);
    return {text.left(chars), text.mid(chars)};
}

QColor runColor(const QColor& start, const QColor& end, int k, int n)
{
    if (n < 2)
        return start;
    // Mixed as the background gradient's lines are.
    return Framework::mixColor(start, end, k, n - 1);
}

QList<Run> gradientRuns(const QString& text, TTextGradation gradation, const QColor& fontColor, const QColor& midColor,
                        const QColor& lastColor)
{
    if (gradation == tgNone || text.size() < 2)
        return {};
    if (gradation == tg2Colors || text.size() == 2)
        return {{text, fontColor, lastColor}};
    const Split split = splitForThreeColors(text);
    QList<Run> runs;
    if (!split.first.isEmpty())
        runs << Run{split.first, fontColor, midColor};
    // A one-character tail has no room to fade, so it is drawn all in the last colour.
    if (split.second.size() == 1)
        runs << Run{split.second, lastColor, lastColor};
    else if (!split.second.isEmpty())
        runs << Run{split.second, midColor, lastColor};
    return runs;
}

QRect layoutRect(const QRect& client, TTextLayout layout, int textHeight)
{
    switch (layout) {
    case tlCenter:
        // Integer division: a client 100 high with text 20 high moves down 40. Text taller than
        // the client gives a negative shift, which moves it up.
        return client.translated(0, (client.height() - textHeight) / 2);
    case tlBottom:
        return client.translated(0, client.height() - textHeight);
    default:
        return client;
    }
}

} // namespace ShadowText
