/*
 * Lays out and draws text by DT_ flags: layoutText turns a text, a rectangle and flags into placed
 * lines, and textSize and drawText both build on it, so what is measured is what is drawn. Layout
 * takes out access-key marks, splits paragraphs at line ends, wraps at blanks and around wide
 * characters, shortens lines that are too wide with dots, and places each line in the rectangle.
 * Drawing measures with the painter's font but draws with its no-antialias copy, and every
 * function restores the painter's state before returning.
 */
#include "text_drawing.h"

#include "pixel_exact.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QTextOption>

#include <algorithm>

namespace Framework {

void drawRotatedText(QPainter& painter, QPoint topLeft, int escapement, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    painter.save();
    painter.setFont(pixelExactFont(painter.font()));
    painter.translate(topLeft);
    // The escapement turns counter-clockwise on a screen whose y axis points down.
    painter.rotate(-escapement / 10.0);
    // The baseline sits one ascent down, so topLeft is the top-left corner of the text's cell,
    // turned with it.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.restore();
}

void textOut(QPainter& painter, QPoint topLeft, const QString& text, const QColor* background)
{
    const QFontMetrics metrics(painter.font());
    // The background covers the text's advance width and one font height, starting at topLeft.
    if (background)
        painter.fillRect(QRect(topLeft, QSize(metrics.horizontalAdvance(text), metrics.height())), *background);
    painter.save();
    painter.setFont(pixelExactFont(painter.font()));
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + metrics.ascent()), text);
    painter.restore();
}

namespace {

// Text with its access-key marks taken out, and the index of the marked character.
struct PlainText
{
    QString text;
    int underlined = -1;
};

// "&&" gives one "&", and "&" before any other character marks that character: "&File" gives
// "File" with index 0, "A&&B" gives "A&B" with none; with several marks the last one counts.
PlainText stripPrefixes(const QString& text)
{
    PlainText plain;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            plain.text += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break; // a lone "&" at the end marks nothing and is not shown
        ++i;
        if (text[i] != QLatin1Char('&'))
            plain.underlined = int(plain.text.size());
        plain.text += text[i];
    }
    return plain;
}

// Wide characters (kanji, kana) may be broken between like words.
bool isWide(QChar c)
{
    // Code units from U+2E80 up count as wide, except those from U+FF61 to U+FF9F, which join
    // words like narrow characters.
    return c.unicode() >= 0x2e80 && !(c.unicode() >= 0xff61 && c.unicode() <= 0xff9f);
}

struct Measure
{
    const QFontMetrics& metrics;
    int tabStop;
    bool expandTabs;
    int width(const QString& text) const
    {
        if (expandTabs && text.contains(QLatin1Char('\t')))
            return metrics.size(Qt::TextSingleLine | Qt::TextExpandTabs, text, tabStop).width();
        return metrics.horizontalAdvance(text);
    }
};

QStringList wrapParagraph(const QString& paragraph, int maxWidth, const Measure& measure)
{
    // Break opportunities: after a blank, and before and after a wide character.
    QStringList pieces;
    QString piece;
    for (int i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph[i];
        // A wide character ends the piece before it and stands as a piece of its own; a blank
        // stays at the end of the piece it closes.
        if (isWide(c) && !piece.isEmpty()) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
        if (c == QLatin1Char(' ') || isWide(c)) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty())
        pieces << piece;

    QStringList lines;
    QString line;
    for (const QString& next : pieces) {
        const QString candidate = line + next;
        // Lines are filled greedily, measured without their outer blanks; a piece wider than
        // maxWidth on its own still goes onto an empty line whole, as nothing breaks inside a
        // piece.
        if (!line.isEmpty() && measure.width(candidate.trimmed()) > maxWidth) {
            lines << line;
            // A piece starting with a blank is one of a run of blanks, and it becomes an empty
            // start of the new line rather than leading blanks.
            line = next.startsWith(QLatin1Char(' ')) ? next.trimmed() : next;
        } else {
            line = candidate;
        }
    }
    lines << line;
    // Blanks at a break are not shown.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        while (lines[i].endsWith(QLatin1Char(' ')))
            lines[i].chop(1);
    }
    return lines;
}

QString endEllipsis(const QString& text, int maxWidth, const Measure& measure)
{
    // The longest start of the text that fits with the dots; found by halving, as a caption
    // may be very long.
    const QString dots = QStringLiteral("...");
    qsizetype low = 0;
    qsizetype high = text.size();
    while (low < high) {
        // Rounding the middle up keeps low moving when high is low + 1, so the search always ends.
        const qsizetype middle = (low + high + 1) / 2;
        if (measure.width(text.left(middle) + dots) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    // When not even "..." fits, low ends at 0 and the result is just the dots, still wider than
    // maxWidth.
    return text.left(low) + dots;
}

QString pathEllipsis(const QString& text, int maxWidth, const Measure& measure)
{
    // The last separator of either kind starts the tail that is kept whole; only the text before
    // it is shortened.
    const int separator = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char('/')));
    if (separator < 0)
        return endEllipsis(text, maxWidth, measure);
    const QString dots = QStringLiteral("...");
    const QString tail = text.mid(separator);
    qsizetype low = 0;
    qsizetype high = separator;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (measure.width(text.left(middle) + dots + tail) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    const QString shortened = text.left(low) + dots + tail;
    // If even "..." with the whole tail is too wide, the shortened text is cut at its end as well,
    // tail included.
    return measure.width(shortened) > maxWidth ? endEllipsis(shortened, maxWidth, measure) : shortened;
}

} // namespace

QList<TextLine> layoutText(const QFont& font, const QString& text, const QRect& rect, unsigned flags, QRect* bounds)
{
    const QFontMetrics metrics(font);
    // Tab stops are eight average character widths apart, the same distance drawText gives the
    // painter.
    const Measure measure{metrics, 8 * metrics.averageCharWidth(), (flags & DT_EXPANDTABS) != 0};
    PlainText plain = (flags & DT_NOPREFIX) ? PlainText{text, -1} : stripPrefixes(text);

    // Paragraphs, with the index of each one's first character in the plain text.
    QStringList paragraphs;
    QList<int> starts;
    if (flags & DT_SINGLELINE) {
        paragraphs << plain.text;
        starts << 0;
    } else {
        int start = 0;
        // "\r", "\n" and "\r\n" each end one paragraph, so "a\r\nb" gives "a" at 0 and "b" at 3; a
        // text ending in a line end gets an empty last paragraph.
        for (int i = 0; i <= plain.text.size(); ++i) {
            const bool end = i == plain.text.size();
            if (!end && plain.text[i] != QLatin1Char('\n') && plain.text[i] != QLatin1Char('\r'))
                continue;
            paragraphs << plain.text.mid(start, i - start);
            starts << start;
            if (!end && plain.text[i] == QLatin1Char('\r') && i + 1 < plain.text.size() &&
                plain.text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }

    QList<TextLine> lines;
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QStringList wrapped = (flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)
                                        ? wrapParagraph(paragraphs[p], rect.width(), measure)
                                        : QStringList{paragraphs[p]};
        int offset = starts[p];
        for (const QString& piece : wrapped) {
            TextLine line;
            line.text = piece;
            // Wrapping drops blanks at breaks, so each line's place in the plain text is found by
            // searching on from the previous line's end; that place tells which line holds the
            // underlined character.
            const int found = int(plain.text.indexOf(piece, offset));
            if (found >= 0) {
                if (plain.underlined >= found && plain.underlined < found + piece.size())
                    line.underlined = plain.underlined - found;
                offset = found + int(piece.size());
            }
            if (measure.width(line.text) > rect.width()) {
                // With both flags set the end ellipsis wins; a line that was shortened loses its
                // underline, as its characters have moved.
                if (flags & DT_END_ELLIPSIS)
                    line.text = endEllipsis(line.text, rect.width(), measure);
                else if (flags & DT_PATH_ELLIPSIS)
                    line.text = pathEllipsis(line.text, rect.width(), measure);
                if (line.text != piece)
                    line.underlined = -1;
            }
            line.width = measure.width(line.text);
            lines << line;
        }
    }

    const int height = metrics.height();
    int y = rect.top();
    // Bottom and vertical-centre alignment apply to single-line text only; other text always
    // starts at the rectangle's top.
    if ((flags & DT_SINGLELINE) && (flags & DT_BOTTOM))
        y = rect.bottom() + 1 - height;
    else if ((flags & DT_SINGLELINE) && (flags & DT_VCENTER))
        y = rect.top() + (rect.height() - height) / 2;
    QRect used;
    for (TextLine& line : lines) {
        int x = rect.left();
        if (flags & DT_RIGHT)
            x = rect.left() + rect.width() - line.width;
        else if (flags & DT_CENTER)
            x = rect.left() + (rect.width() - line.width) / 2;
        line.topLeft = QPoint(x, y);
        // An empty line still counts as one pixel wide, so the bounds take in its height.
        used |= QRect(x, y, std::max(1, line.width), height);
        y += height;
    }
    if (bounds)
        *bounds = used;
    return lines;
}

QSize textSize(const QFont& font, const QString& text, const QRect& rect, unsigned flags)
{
    const QList<TextLine> lines = layoutText(font, text, rect, flags, nullptr);
    int width = 0;
    for (const TextLine& line : lines)
        width = std::max(width, line.width);
    // The size is that of the widest line by the line count times the font height; the rectangle
    // passed in sets only the wrapping width.
    return {width, int(lines.size()) * QFontMetrics(font).height()};
}

int drawText(QPainter& painter, const QString& text, QRect& rect, unsigned flags, const QColor* background)
{
    // DT_CALCRECT keeps the rectangle's top-left, gives it the text's size and draws nothing.
    if (flags & DT_CALCRECT) {
        rect.setSize(textSize(painter.font(), text, rect, flags));
        return rect.height();
    }
    const QList<TextLine> lines = layoutText(painter.font(), text, rect, flags, nullptr);
    const QFontMetrics metrics(painter.font());
    const int height = int(lines.size()) * metrics.height();
    painter.save();
    painter.setFont(pixelExactFont(painter.font()));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(8 * metrics.averageCharWidth());
    // The underline takes the pen colour that was set when drawText was called.
    const QColor ink = painter.pen().color();
    for (const TextLine& line : lines) {
        const QRect cell(line.topLeft, QSize(line.width, metrics.height()));
        if (background)
            painter.fillRect(cell, *background);
        // The cell is widened by the font's widest character so glyphs reaching past their
        // measured advance are not cut at the cell's edge.
        painter.drawText(QRectF(cell.adjusted(0, 0, metrics.maxWidth(), 0)), line.text, option);
        if (line.underlined >= 0) {
            const int x = line.topLeft.x() + metrics.horizontalAdvance(line.text.left(line.underlined));
            const int width = metrics.horizontalAdvance(line.text.at(line.underlined));
            // The underline is one pixel high, one pixel below the baseline, as wide as the marked
            // character's advance.
            painter.fillRect(QRect(x, line.topLeft.y() + metrics.ascent() + 1, width, 1), ink);
        }
    }
    painter.restore();
    // The height returned is that of all the lines laid out, even those reaching below the
    // rectangle.
    return height;
}

} // namespace Framework
