/*
 * Draws lines, edges, rectangles, pictures, text and rounded shapes with QPainter so every one
 * lands on whole pixels: lines leave out their end pixel, and outlines and fills are built from
 * one-pixel fill rectangles. Text goes through layoutText, which strips access-key marks, splits
 * paragraphs, wraps and shortens lines by the DT_ flags and places each line; textSize and
 * drawText both build on it, so measuring and drawing agree. Rounded rectangles share one table of
 * corner insets between their region and their outline.
 */
#include "drawing.h"

#include "colors.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <QTextOption>

#include <cmath>
#include <cstdlib>

namespace Framework {

void usePixelExactDrawing(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
}

QFont pixelExactFont(const QFont& font)
{
    QFont exact = font;
    exact.setStyleStrategy(QFont::NoAntialias);
    return exact;
}

// The line covers from but never to, so lines chained end to start draw each joint once.
void drawLineTo(QPainter& painter, QPoint from, QPoint to, const QColor& color)
{
    if (from == to)
        return;
    if (from.y() == to.y()) {
        // Worked case: (2,5) to (6,5) fills x 2 to 5; (6,5) to (2,5) fills x 3 to 6, again leaving
        // out the end.
        const int step = to.x() > from.x() ? 1 : -1;
        const int last = to.x() - step;
        painter.fillRect(QRect(QPoint(std::min(from.x(), last), from.y()), QPoint(std::max(from.x(), last), from.y())),
                         color);
        return;
    }
    if (from.x() == to.x()) {
        const int step = to.y() > from.y() ? 1 : -1;
        const int last = to.y() - step;
        painter.fillRect(QRect(QPoint(from.x(), std::min(from.y(), last)), QPoint(from.x(), std::max(from.y(), last))),
                         color);
        return;
    }
    // Bresenham for the slanted case, stopping one pixel short of the end.
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int error = dx + dy;
    QPoint p = from;
    painter.save();
    painter.setPen(QPen(color, 1));
    // Worked case: (0,0) to (2,1) starts with dx 2, dy -1, error 1; it draws (0,0), steps both
    // ways to (1,1), draws it, steps x to (2,1) and stops there.
    while (p != to) {
        painter.drawPoint(p);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.rx() += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.ry() += sy;
        }
    }
    painter.restore();
}

void drawPolyline(QPainter& painter, std::initializer_list<QPoint> points, const QColor& color)
{
    const QPoint* previous = nullptr;
    // The pointer stays valid because the initializer list lives through the whole call; each
    // segment omits its end, which is the next segment's start, so only the last point is left
    // undrawn.
    for (const QPoint& point : points) {
        if (previous)
            drawLineTo(painter, *previous, point, color);
        previous = &point;
    }
}

void drawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    // Top and left first, then bottom and right over their shared corners.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    // rect.bottom() and rect.right() are the last row and column inside the rectangle; since these
    // two bands come second, the top-right and bottom-left corner pixels take the bottom-right
    // colour.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

EdgeColors edgeColors(TBevelCut bevel)
{
    const QColor shadow = ColorToRGB(clBtnShadow);
    const QColor highlight = ColorToRGB(clBtnHighlight);
    // A lowered bevel is dark on top and left; every other value, bvNone included, gets the raised
    // colours.
    if (bevel == bvLowered)
        return {shadow, highlight};
    return {highlight, shadow};
}

void drawEdge(QPainter& painter, const QRect& rect, TBevelCut bevel)
{
    if (bevel == bvNone || rect.isEmpty())
        return;
    const EdgeColors colors = edgeColors(bevel);
    drawEdge(painter, rect, colors.topLeft, colors.bottomRight);
}

static void drawWithRasterOp(QPainter& painter, QPoint topLeft, const QImage& picture, QPainter::CompositionMode mode)
{
    painter.save();
    painter.setCompositionMode(mode);
    // Converted to opaque 32-bit RGB before the raster operation combines it bit by bit with what
    // is already painted; the saved state restores the normal composition mode afterwards.
    painter.drawImage(topLeft, picture.convertToFormat(QImage::Format_RGB32));
    painter.restore();
}

void drawBitmapAnd(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    // Bitwise AND: white picture pixels leave the destination as it is, black ones turn it black.
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_SourceAndDestination);
}

void drawBitmapInvertedOr(QPainter& painter, QPoint topLeft, const QImage& picture)
{
    // Bitwise (NOT picture) OR destination: black picture pixels turn the destination white, white
    // ones leave it.
    drawWithRasterOp(painter, topLeft, picture, QPainter::RasterOp_NotSourceOrDestination);
}

void drawPicture(QPainter& painter, QPoint topLeft, const QImage& picture, bool transparent)
{
    if (picture.isNull())
        return;
    if (!transparent) {
        painter.drawImage(topLeft, picture);
        return;
    }
    // A null picture has already returned. The bottom-left pixel sets the transparent colour;
    // every pixel of the same RGB, whatever its alpha, becomes fully transparent, and all others
    // are drawn unchanged.
    const QRgb key = picture.pixel(0, picture.height() - 1);
    QImage masked = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x) {
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;
        }
    }
    painter.drawImage(topLeft, masked);
}

void drawRotatedText(QPainter& painter, QPoint topLeft, int escapement, const QString& text)
{
    const QFontMetrics metrics(painter.font());
    painter.save();
    painter.setFont(pixelExactFont(painter.font()));
    painter.translate(topLeft);
    // The escapement turns counter-clockwise on a screen whose y axis points down.
    painter.rotate(-escapement / 10.0);
    // The baseline sits one ascent down, so topLeft is the top of the text rather than its
    // baseline.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.restore();
}

void drawRectangle(QPainter& painter, const QRect& rect, const QPen& pen, const QBrush& brush)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The fill leaves out the last column and row: a 10 by 10 rectangle at (0,0) is filled over x
    // and y 0 to 8.
    if (brush.style() != Qt::NoBrush)
        painter.fillRect(QRect(rect.topLeft(), rect.size() - QSize(1, 1)), brush);
    if (pen.style() == Qt::NoPen)
        return;
    // The outline runs through the outermost pixels; a pen of width w covers w pixels across
    // it, starting w div 2 pixels outside.
    const int width = std::max(1, pen.width());
    // Worked case: rect (0,0,10,10) with pen width 3 gives before 1 and bands over -1 to 1 and 8
    // to 10 on each axis, 12 pixels long, centred on rows and columns 0 and 9. Width 0 counts as
    // 1.
    const int before = width / 2;
    const QColor color = pen.color();
    const int left = rect.left() - before;
    const int top = rect.top() - before;
    const int right = rect.right() - before; // first pixel of the right band
    const int bottom = rect.bottom() - before;
    const int spanWidth = right + width - left;
    const int spanHeight = bottom + width - top;
    painter.fillRect(QRect(left, top, spanWidth, width), color);
    painter.fillRect(QRect(left, bottom, spanWidth, width), color);
    painter.fillRect(QRect(left, top, width, spanHeight), color);
    painter.fillRect(QRect(right, top, width, spanHeight), color);
}

void textOut(QPainter& painter, QPoint topLeft, const QString& text, const QColor* background)
{
    const QFontMetrics metrics(painter.font());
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

// Worked cases: "&File" gives "File" marking index 0; "A&&B" gives "A&B" marking nothing; with two
// marks the later one wins.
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
    // Everything from U+2E80 up counts as wide except U+FF61 to U+FF9F, the half-width forms,
    // which wrap like letters.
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
    // Worked case: "ab cd漢字" splits into "ab ", "cd", "漢", "字": a blank ends its piece, and each
    // wide character stands alone.
    for (int i = 0; i < paragraph.size(); ++i) {
        const QChar c = paragraph[i];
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
        // A piece too wide on its own still goes on a line by itself, since a break happens only
        // after a non-empty line; blanks at the ends are left out of the measure.
        if (!line.isEmpty() && measure.width(candidate.trimmed()) > maxWidth) {
            lines << line;
            // A piece starting with a blank can only be a lone blank, because a blank ends every
            // piece; it is dropped at the head of the new line.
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
        // Rounding the middle up makes every pass shrink the range; the search relies on width
        // growing with length. When not even "..." fits, the result is just "...".
        const qsizetype middle = (low + high + 1) / 2;
        if (measure.width(text.left(middle) + dots) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return text.left(low) + dots;
}

QString pathEllipsis(const QString& text, int maxWidth, const Measure& measure)
{
    // Both separators count; the tail keeps the last one and what follows, and only the part
    // before it is shortened.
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
    // Worked case: "C:\dir\sub\file.txt" may become "C:\d...\file.txt"; when even "..." plus the
    // tail is too wide, the end is cut instead.
    return measure.width(shortened) > maxWidth ? endEllipsis(shortened, maxWidth, measure) : shortened;
}

} // namespace

QList<TextLine> layoutText(const QFont& font, const QString& text, const QRect& rect, unsigned flags, QRect* bounds)
{
    const QFontMetrics metrics(font);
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
        for (int i = 0; i <= plain.text.size(); ++i) {
            const bool end = i == plain.text.size();
            if (!end && plain.text[i] != QLatin1Char('\n') && plain.text[i] != QLatin1Char('\r'))
                continue;
            paragraphs << plain.text.mid(start, i - start);
            starts << start;
            // "\r\n" counts as one break, "\n\r" as two; a trailing break leaves an empty last
            // paragraph, so "a\n" lays out as two lines.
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
            // Searching from the end of the previous piece maps the underlined character of the
            // plain text onto this line, even when wrapping dropped blanks between pieces.
            const int found = int(plain.text.indexOf(piece, offset));
            if (found >= 0) {
                if (plain.underlined >= found && plain.underlined < found + piece.size())
                    line.underlined = plain.underlined - found;
                offset = found + int(piece.size());
            }
            // Only a line wider than the rectangle is shortened; DT_END_ELLIPSIS wins over
            // DT_PATH_ELLIPSIS, and a line whose text changed loses its underline.
            if (measure.width(line.text) > rect.width()) {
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
    // DT_BOTTOM and DT_VCENTER act only with DT_SINGLELINE; every other layout starts at the top,
    // and DT_RIGHT below wins over DT_CENTER.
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
    // The height is the line count times the font's line height; where the text sits in the
    // rectangle plays no part.
    return {width, int(lines.size()) * QFontMetrics(font).height()};
}

int drawText(QPainter& painter, const QString& text, QRect& rect, unsigned flags, const QColor* background)
{
    // With DT_CALCRECT nothing is drawn: the rectangle keeps its top-left corner, takes the text's
    // size, and its new height is returned.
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
    const QColor ink = painter.pen().color();
    for (const TextLine& line : lines) {
        const QRect cell(line.topLeft, QSize(line.width, metrics.height()));
        if (background)
            painter.fillRect(cell, *background);
        // layoutText has already broken the lines, so Qt is told not to wrap; the box reaches past
        // the line by the font's widest character.
        painter.drawText(QRectF(cell.adjusted(0, 0, metrics.maxWidth(), 0)), line.text, option);
        if (line.underlined >= 0) {
            const int x = line.topLeft.x() + metrics.horizontalAdvance(line.text.left(line.underlined));
            const int width = metrics.horizontalAdvance(line.text.at(line.underlined));
            // The access-key underline is one pixel high, one row below the baseline, as wide as
            // the marked character and in the pen's colour.
            painter.fillRect(QRect(x, line.topLeft.y() + metrics.ascent() + 1, width, 1), ink);
        }
    }
    painter.restore();
    return height;
}

int mixChannel(int from, int to, int step, int steps)
{
    // Truncates toward zero: 0 to 255 at step 1 of 2 gives 127, and 255 to 0 at the same step also
    // gives 127.
    return int(from + double(to - from) * step / steps);
}

QColor mixColor(const QColor& from, const QColor& to, int step, int steps)
{
    return QColor(mixChannel(from.red(), to.red(), step, steps), mixChannel(from.green(), to.green(), step, steps),
                  mixChannel(from.blue(), to.blue(), step, steps));
}

QList<QColor> gradientLines(const QColor& first, const QColor& last, int count)
{
    QList<QColor> colors;
    if (count < 1)
        return colors;
    if (count == 1)
        return {first};
    // The first and last lines get the end colours exactly; three lines from black to white are
    // grey levels 0, 127 and 255.
    for (int i = 0; i < count; ++i)
        colors << mixColor(first, last, i, count - 1);
    return colors;
}

QImage gradientImage(QSize size, const QColor& first, const QColor& last, bool vertical)
{
    if (size.width() < 1 || size.height() < 1)
        return {};
    // One line of colours is computed, then stretched across the picture.
    const QList<QColor> colors = gradientLines(first, last, vertical ? size.height() : size.width());
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (vertical) {
            std::fill(line, line + size.width(), colors[y].rgb());
        } else if (y == 0) {
            for (int x = 0; x < size.width(); ++x)
                line[x] = colors[x].rgb();
        } else {
            std::copy_n(reinterpret_cast<const QRgb*>(image.constScanLine(0)), size.width(), line);
        }
    }
    return image;
}

QList<int> roundCornerInsets(int ellipseWidth, int ellipseHeight)
{
    // Each row of the corner is cut where the quarter ellipse crosses the row's middle.
    const double rx = std::max(0, ellipseWidth) / 2.0;
    const double ry = std::max(0, ellipseHeight) / 2.0;
    QList<int> insets;
    // Worked case: an 8 by 8 ellipse gives rx = ry = 4 and row insets 2, 1, 0, 0; the trailing
    // zeros are dropped, leaving 2 and 1.
    for (int y = 0; y < int(ry); ++y) {
        const double dy = (ry - (y + 0.5)) / ry;
        const double dx = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        insets << int(std::lround(rx - dx));
    }
    while (!insets.isEmpty() && insets.last() == 0)
        insets.removeLast();
    return insets;
}

QRegion roundRectRegion(const QRect& rect, int ellipseWidth, int ellipseHeight)
{
    QRegion region(rect);
    if (rect.isEmpty())
        return region;
    const QList<int> insets =
        roundCornerInsets(std::min(ellipseWidth, rect.width()), std::min(ellipseHeight, rect.height()));
    for (int i = 0; i < insets.size(); ++i) {
        const int cut = insets[i];
        // Row i from the top and row i from the bottom lose the same number of pixels at both
        // ends.
        for (int y : {rect.top() + i, rect.bottom() - i}) {
            region -= QRect(rect.left(), y, cut, 1);
            region -= QRect(rect.right() + 1 - cut, y, cut, 1);
        }
    }
    return region;
}

void drawRoundRectOutline(QPainter& painter, const QRect& rect, int ellipseWidth, int ellipseHeight,
                          const QColor& color)
{
    if (rect.isEmpty())
        return;
    const QList<int> insets =
        roundCornerInsets(std::min(ellipseWidth, rect.width()), std::min(ellipseHeight, rect.height()));
    const int rows = int(insets.size());
    // The straight sides between the corners.
    painter.fillRect(
        QRect(rect.left() + (rows ? insets[0] : 0), rect.top(), rect.width() - 2 * (rows ? insets[0] : 0), 1), color);
    painter.fillRect(
        QRect(rect.left() + (rows ? insets[0] : 0), rect.bottom(), rect.width() - 2 * (rows ? insets[0] : 0), 1),
        color);
    painter.fillRect(QRect(rect.left(), rect.top() + rows, 1, rect.height() - 2 * rows), color);
    painter.fillRect(QRect(rect.right(), rect.top() + rows, 1, rect.height() - 2 * rows), color);
    // Each corner row joins its cut to the cut of the row before, so the curve has no gaps.
    for (int i = 0; i < rows; ++i) {
        const int from = insets[i];
        // Worked case: insets 2 and 1 put a pixel at column 2 in row 0 and column 1 in row 1, the
        // sides starting at row 2; a jump such as 5 to 2 fills columns 2 to 4.
        const int to = i == 0 ? insets[0] : insets[i - 1] - 1;
        const int length = std::max(1, to - from + 1);
        for (int y : {rect.top() + i, rect.bottom() - i}) {
            painter.fillRect(QRect(rect.left() + from, y, length, 1), color);
            painter.fillRect(QRect(rect.right() - from - length + 1, y, length, 1), color);
        }
    }
}

QRegion polygonRegion(const QList<QPoint>& points)
{
    // Winding fill keeps the parts where the outline crosses itself inside the region.
    return QRegion(QPolygon(points), Qt::WindingFill);
}

void drawPolygonOutline(QPainter& painter, const QList<QPoint>& points, const QColor& color)
{
    // The last point joins back to the first; since each edge leaves out its end, every corner is
    // drawn once, and a single point draws nothing.
    for (int i = 0; i < points.size(); ++i)
        drawLineTo(painter, points[i], points[(i + 1) % points.size()], color);
}

} // namespace Framework
