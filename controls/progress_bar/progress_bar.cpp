/*
 * Keeps the bar's properties, paints the whole control into an off-screen image on each paint
 * event and then copies it to the widget. After a change of Position or TextSuffix, only the parts
 * that went stale are marked for repaint. Setters return early on an unchanged value and otherwise
 * schedule a repaint only when the change can be seen with the current Style and ShowText. The
 * geometry of the fill, blocks, picture spots, text boxes and stale strips comes from
 * ProgressGeometry, and edges, pictures and turned text are drawn by Framework helpers. Loaded
 * runs on the first polish, so the glyph's transparency is settled before the first paint.
 */
#include "progress_bar.h"

#include "pictures.h"
#include "pixel_exact.h"
#include "text_drawing.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <limits>

using namespace ProgressGeometry;

TdxfProgressBar::TdxfProgressBar(QWidget* parent) : QWidget(parent)
{
    // Every pixel is painted from the off-screen bitmap; nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starting size is 150 by 16 pixels; setGlyph may later change the thickness.
    resize(150, 16);
}

void TdxfProgressBar::setBevelOuter(int value)
{
    if (value == m_bevelOuter)
        return;
    m_bevelOuter = value;
    update();
}

void TdxfProgressBar::setBarBevelOuter(int value)
{
    if (value == m_barBevelOuter)
        return;
    m_barBevelOuter = value;
    update();
}

void TdxfProgressBar::setOrientation(int value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    update();
}

void TdxfProgressBar::setMax(int value)
{
    // A Max below Min is ignored here, as is a Min above Max in setMin, so neither setter leaves
    // Max below Min.
    if (value == m_range.max || value < m_range.min)
        return;
    m_range.max = value;
    update();
}

void TdxfProgressBar::setMin(int value)
{
    if (value == m_range.min || value > m_range.max)
        return;
    m_range.min = value;
    update();
}

void TdxfProgressBar::setPosition(int value)
{
    if (value == m_range.position)
        return;
    // The old position and old text are taken before the change because both invalidations compare
    // against them; the fill strip is repainted at once, the text area with the next paint.
    const int previous = m_range.position;
    const QString previousText = Text();
    m_range.position = value;
    InvalidatePosition(previous);
    if (m_showText)
        InvalidateText(previousText);
}

void TdxfProgressBar::StepBy(int amount)
{
    // The sum is taken in 64 bits and held to the int range, so a position of 2147483642 stepped
    // by 10 becomes 2147483647 instead of wrapping to a negative number.
    const qint64 sum = qint64(m_range.position) + amount;
    setPosition(int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void TdxfProgressBar::setShowText(bool on)
{
    if (on == m_showText)
        return;
    m_showText = on;
    update();
}

void TdxfProgressBar::setShowTextStyle(int value)
{
    if (value == m_showTextStyle)
        return;
    m_showTextStyle = value;
    if (m_showText)
        update();
}

void TdxfProgressBar::setBeginColor(const QColor& color)
{
    if (color == m_beginColor)
        return;
    m_beginColor = color;
    // Pictures do not use the colours; they show at the next paint anyway.
    if (m_style != sPictures)
        update();
}

void TdxfProgressBar::setEndColor(const QColor& color)
{
    if (color == m_endColor)
        return;
    m_endColor = color;
    // Only the two gradient styles read EndColor, so the other styles need no repaint.
    if (m_style == sExSolid || m_style == sExRectangles)
        update();
}

void TdxfProgressBar::setStyle(int value)
{
    if (value == m_style)
        return;
    m_style = value;
    update();
}

void TdxfProgressBar::setGlyph(const QPixmap& picture)
{
    // The pictures are compared as images, so setting an equal picture again neither resizes nor
    // repaints.
    const QImage image = picture.toImage();
    if (image == m_glyph)
        return;
    m_glyph = image;
    if (!m_glyph.isNull()) {
        // The bar's thickness follows the picture, with room for the edge and its ring.
        if (horizontal())
            resize(width(), m_glyph.height() + 4);
        else
            resize(m_glyph.width() + 4, height());
        // A new non-null picture takes the TransparentGlyph setting again.
        m_glyphTransparent = m_transparentGlyph;
    }
    if (m_style == sPictures)
        update();
}

void TdxfProgressBar::setTransparentGlyph(bool on)
{
    if (on == m_transparentGlyph)
        return;
    m_transparentGlyph = on;
    m_glyphTransparent = on;
    update();
}

QColor TdxfProgressBar::FontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TdxfProgressBar::setFontColor(const QColor& color)
{
    if (color == FontColor())
        return;
    // The colour is kept in the palette's WindowText role, which FontColor reads back and drawText
    // uses as its pen.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, color);
    setPalette(colours);
    if (m_showText)
        update();
}

void TdxfProgressBar::setTextSuffix(const QString& suffix)
{
    if (suffix == m_textSuffix)
        return;
    // This is taken before the suffix changes so InvalidateText can cover both the old and the new
    // text.
    const QString previousText = Text();
    m_textSuffix = suffix;
    if (m_showText)
        InvalidateText(previousText);
}

QString TdxfProgressBar::Text() const
{
    return text(TdxfShowTextStyle(m_showTextStyle), m_range) + m_textSuffix;
}

void TdxfProgressBar::Loaded()
{
    // This is set first so that event() does not call Loaded again on a later polish.
    m_loaded = true;
    if (!m_glyph.isNull())
        m_glyphTransparent = m_transparentGlyph;
    update();
}

QColor TdxfProgressBar::Blend(int offset, int range) const
{
    return blend(m_beginColor, m_endColor, offset, range);
}

QRect TdxfProgressBar::positionStrip(int previous) const
{
    return ProgressGeometry::positionStrip(rect(), horizontal(), TdxfPBStyle(m_style), m_glyph.size(), m_range,
                                           previous);
}

QRect TdxfProgressBar::textBox(const QString& previousText) const
{
    // For percentages the widest usual text is "100 %"; for positions it is Max as a number, e.g.
    // "1000" for a Max of 1000.
    const QString widest = m_showTextStyle == stsPercent ? QStringLiteral("100 %") : QString::number(m_range.max);
    // The previous text may be longer than the new one (a suffix gone, a negative position
    // back to a positive one): its whole box is covered, so no stale characters stay behind.
    return textCell(widest) | textCell(previousText) | textCell(Text());
}

QRect TdxfProgressBar::textCell(const QString& shown) const
{
    const QFontMetrics metrics(font());
    return ProgressGeometry::textBox(size(), horizontal(), QSize(metrics.horizontalAdvance(shown), metrics.height()));
}

QRect TdxfProgressBar::textInk(const QString& shown) const
{
    const QFontMetrics metrics(font());
    const QRect cell = textCell(shown);
    // From the cell's top-left corner as drawText draws it, turned downwards on a vertical bar;
    // a pixel more all round, as turned glyphs are drawn from outlines and may land a pixel off.
    const QRect bounds = metrics.boundingRect(shown);
    // Text with no ink, such as an empty string, adds no area.
    if (bounds.isEmpty())
        return {};
    const QRect ink = bounds.translated(0, metrics.ascent()).adjusted(-1, -1, 1, 1);
    if (horizontal())
        return ink.translated(cell.topLeft());
    // The turn maps text x to screen y and text y to screen -x, so the ink's bottom becomes the
    // left edge and its width becomes the height; the origin is the cell's right edge, where
    // drawText starts turned text.
    const QRect turned(-ink.bottom() - 1, ink.left(), ink.height(), ink.width());
    return turned.translated(cell.x() + cell.width(), cell.y());
}

void TdxfProgressBar::InvalidatePosition(int previous)
{
    // repaint draws at once rather than waiting for the event loop, so the fill follows every
    // Position change; an empty strip is skipped.
    const QRect strip = positionStrip(previous);
    if (!strip.isEmpty())
        repaint(strip);
}

void TdxfProgressBar::InvalidateText(const QString& previousText)
{
    // Unchanged text needs nothing, e.g. a percentage that still rounds to the same number.
    if (previousText == Text())
        return;
    // The ink of the old and new text is added to the cells because glyphs can reach past their
    // cell.
    const QRect box = textBox(previousText) | textInk(previousText) | textInk(Text());
    if (!box.isEmpty())
        update(box);
}

bool TdxfProgressBar::event(QEvent* event)
{
    // Polish arrives before the first show, so Loaded runs once before the first paint unless a
    // caller has already run it.
    if (event->type() == QEvent::Polish && !m_loaded)
        Loaded();
    return QWidget::event(event);
}

void TdxfProgressBar::paintEvent(QPaintEvent*)
{
    // A zero-sized control would give a null image, so nothing is painted.
    if (width() <= 0 || height() <= 0)
        return;
    QImage bitmap(size(), QImage::Format_RGB32);
    {
        // The painter is scoped so that it has finished on the bitmap before the bitmap is copied
        // to the widget.
        QPainter painter(&bitmap);
        Paint(painter);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap);
}

void TdxfProgressBar::Paint(QPainter& painter)
{
    Framework::usePixelExactDrawing(painter);
    // The full background fill is needed because a newly made QImage holds uninitialised pixels
    // and the widget is marked opaque.
    painter.fillRect(rect(), palette().color(backgroundRole()));
    Framework::drawEdge(painter, rect(), TBevelCut(m_bevelOuter));
    // With an outer edge, the fill area starts 2 pixels in from each side.
    const QRect inner = innerRect(rect(), TBevelCut(m_bevelOuter));
    const QRect fill = fillRect(inner, horizontal(), m_range);
    if (!fill.isEmpty())
        drawFill(painter, inner, fill);
    if (m_showText)
        drawText(painter);
}

void TdxfProgressBar::drawFill(QPainter& painter, const QRect& inner, const QRect& fill)
{
    const auto barEdge = TBevelCut(m_barBevelOuter);
    // Gradient and block offsets are measured against the inner length, not the fill's, so colours
    // stay in place as the fill grows.
    const int length = horizontal() ? inner.width() : inner.height();
    switch (m_style) {
    case sSolid:
        painter.fillRect(fill, m_beginColor);
        Framework::drawEdge(painter, fill, barEdge);
        break;
    case sExSolid:
        // The gradient spans the whole bar, so a pixel's colour does not depend on Position.
        if (horizontal()) {
            // Horizontally, the first column gets offset 0 and so shows BeginColor; vertically,
            // the bottom row gets offset 1 and the colours climb upwards.
            for (int x = fill.left(); x <= fill.right(); ++x)
                painter.fillRect(QRect(x, fill.top(), 1, fill.height()), Blend(x - fill.left(), length));
        } else {
            const int bottom = fill.y() + fill.height();
            for (int y = fill.bottom(); y >= fill.top(); --y)
                painter.fillRect(QRect(fill.left(), y, fill.width(), 1), Blend(bottom - y, length));
        }
        Framework::drawEdge(painter, fill, barEdge);
        break;
    case sRectangles:
    case sExRectangles: {
        // The pitch comes from the bar's thickness: an inner thickness of 12 gives 2 * 12 / 3 + 2
        // = 10 pixels per block, 8 filled and a 2-pixel gap.
        const int pitch = blockPitch(horizontal() ? inner.height() : inner.width());
        // The closing, partial block appears only once Position has reached Max or gone beyond it.
        const bool full = m_range.position >= m_range.max;
        for (const Block& block : blocks(fill, horizontal(), pitch, full)) {
            // Plain blocks use BeginColor; gradient blocks take the colour at each block's offset
            // along the inner length.
            const QColor colour = m_style == sRectangles ? m_beginColor : Blend(block.offset, length);
            painter.fillRect(block.rect, colour);
            Framework::drawEdge(painter, block.rect, barEdge);
        }
        break;
    }
    case sPictures:
        // The closing picture is drawn only when Position equals Max exactly.
        for (const QPoint& spot : pictureSpots(fill, horizontal(), m_glyph.size(), m_range.position == m_range.max))
            Framework::drawPicture(painter, spot, m_glyph, m_glyphTransparent);
        break;
    default:
        break;
    }
}

void TdxfProgressBar::drawText(QPainter& painter)
{
    const QString shown = Text();
    painter.setFont(font());
    painter.setPen(FontColor());
    const QFontMetrics metrics(painter.font());
    // This is the same centred box that textCell computes, but taken from the painter's font.
    const QRect box =
        ProgressGeometry::textBox(size(), horizontal(), QSize(metrics.horizontalAdvance(shown), metrics.height()));
    // Turned text runs downwards with its cell to the left of its start, so it starts at the
    // box's right edge.
    if (horizontal())
        Framework::drawRotatedText(painter, box.topLeft(), 0, shown);
    else
        Framework::drawRotatedText(painter, QPoint(box.x() + box.width(), box.y()), 2700, shown);
}
