#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>

// How the shadow label splits and colours its text and where it lays it out, apart from
// painting so each rule can be checked alone.
namespace ShadowText {

// The bytes a character takes in Shift-JIS: one for ASCII and half-width katakana, two for
// the rest. The text split counts these, as the label's text was Shift-JIS bytes.
int shiftJisLength(QChar c);
int shiftJisLength(const QString& text);

// The two parts of a three-colour gradation: the first ends after byte (byte length div 2),
// or one byte later when that byte starts a double-byte character.
struct Split
{
    QString first;
    QString second;
};
Split splitForThreeColors(const QString& text);

// Colour of character k of a run of n from start to end: per channel
// start + (end - start) * k / (n - 1), cut towards zero;
// a run of one character has the start colour.
QColor runColor(const QColor& start, const QColor& end, int k, int n);

// One piece of gradient text, coloured from its start colour to its end colour; a piece of one
// character is drawn in its start colour over the rest of the line.
struct Run
{
    QString text;
    QColor start;
    QColor end;
};

enum TTextGradation { tgNone = 0, tg2Colors = 1, tg3Colors = 2 };

// The runs a gradient text is drawn in; empty when it is drawn in one colour (no gradation,
// or a single character).
QList<Run> gradientRuns(const QString& text, TTextGradation gradation, const QColor& fontColor, const QColor& midColor,
                        const QColor& lastColor);

enum TTextLayout { tlTop = 0, tlCenter = 1, tlBottom = 2 };

// The client rectangle moved down for the text of textHeight: by half the room left for
// tlCenter, by all of it for tlBottom.
QRect layoutRect(const QRect& client, TTextLayout layout, int textHeight);

} // namespace ShadowText
