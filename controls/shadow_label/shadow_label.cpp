/*
 * Paints a label whose caption is drawn up to three times. The shadow and highlight passes are
 * each moved by their TShadow's offsets, and a last pass draws the text in the font colour or as a
 * character-by-character gradient. A TShadow emits OnChange on a real change, and the label
 * answers by repainting. Setters that affect measurement also resize through adjustBounds, which
 * waits until the widget is polished. paintOn does all the drawing: paintEvent calls it directly
 * or through an off-screen bitmap, and render draws the same thing into an image.
 */
#include "shadow_label.h"

#include "colors.h"
#include "gradients.h"
#include "pixel_exact.h"
#include "text_drawing.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

using namespace ShadowText;

// Each TShadow setter returns early on an unchanged value, so OnChange fires only on a real change
// and no needless repaint follows.
void TShadow::setVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    emit OnChange(this);
}

void TShadow::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit OnChange(this);
}

void TShadow::setOffsetLeft(int offset)
{
    if (offset == m_offsetLeft)
        return;
    m_offsetLeft = offset;
    emit OnChange(this);
}

void TShadow::setOffsetTop(int offset)
{
    if (offset == m_offsetTop)
        return;
    m_offsetTop = offset;
    emit OnChange(this);
}

void TShadow::Assign(const TShadow& other)
{
    // Copies all four values and signals once, even when none of them differed.
    m_visible = other.m_visible;
    m_color = other.m_color;
    m_offsetLeft = other.m_offsetLeft;
    m_offsetTop = other.m_offsetTop;
    emit OnChange(this);
}

TShadowLabel::TShadowLabel(QWidget* parent)
    : QWidget(parent), m_highlight(new TShadow(this)), m_shadow(new TShadow(this))
{
    m_highlight->setColor(Qt::white);
    m_highlight->setOffsetLeft(-1);
    m_highlight->setOffsetTop(-1);
    // The connections are made after the highlight defaults are set, so the signals those setters
    // emit reach no one during construction.
    connect(m_highlight, &TShadow::OnChange, this, &TShadowLabel::ShadowChanged);
    connect(m_shadow, &TShadow::OnChange, this, &TShadowLabel::ShadowChanged);
}

TShadowLabel::~TShadowLabel() = default;

void TShadowLabel::ShadowChanged(QObject*)
{
    update();
}

void TShadowLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    // The caption changes the measured size, so bounds are adjusted before the repaint.
    adjustBounds();
    update();
}

void TShadowLabel::setFontColor(const QColor& color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void TShadowLabel::setAlignment(int alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TShadowLabel::setLayout(int layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    update();
}

void TShadowLabel::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    // Only the bounds can change here. Turning auto-size off leaves the current size as it is,
    // because adjustBounds then returns at once.
    adjustBounds();
}

void TShadowLabel::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    adjustBounds();
    update();
}

void TShadowLabel::setShowAccelChar(bool on)
{
    if (on == m_showAccelChar)
        return;
    m_showAccelChar = on;
    adjustBounds();
    update();
}

void TShadowLabel::setTransparent(bool on)
{
    if (on == m_transparent)
        return;
    m_transparent = on;
    update();
}

void TShadowLabel::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TShadowLabel::setEllipsis(int ellipsis)
{
    if (ellipsis == m_ellipsis)
        return;
    m_ellipsis = ellipsis;
    update();
}

void TShadowLabel::setGradation(bool on)
{
    if (on == m_gradation)
        return;
    m_gradation = on;
    update();
}

void TShadowLabel::setGradateVert(bool on)
{
    if (on == m_gradateVert)
        return;
    m_gradateVert = on;
    update();
}

void TShadowLabel::setGradationColor(const QColor& color)
{
    if (color == m_gradationColor)
        return;
    m_gradationColor = color;
    update();
}

void TShadowLabel::setTextGradation(int gradation)
{
    if (gradation == m_textGradation)
        return;
    m_textGradation = gradation;
    update();
}

void TShadowLabel::setTextGradationColor(const QColor& color)
{
    if (color == m_textGradationColor)
        return;
    m_textGradationColor = color;
    // This colour is used only when some text gradation is on, so otherwise no repaint is needed.
    if (m_textGradation != tgNone)
        update();
}

void TShadowLabel::setTextMidColor(const QColor& color)
{
    if (color == m_textMidColor)
        return;
    m_textMidColor = color;
    // Only the three-colour gradation uses the middle colour.
    if (m_textGradation == tg3Colors)
        update();
}

void TShadowLabel::setHighlight(const TShadow* shadow)
{
    // A null shadow is ignored. Otherwise its settings are copied into the label's own TShadow and
    // the pointer is not kept.
    if (!shadow)
        return;
    m_highlight->Assign(*shadow);
    update();
}

void TShadowLabel::setShadow(const TShadow* shadow)
{
    if (!shadow)
        return;
    m_shadow->Assign(*shadow);
    update();
}

QString TShadowLabel::displayText() const
{
    // An empty caption (or a lone access-key mark) is laid out as one line.
    if (m_caption.isEmpty() || (m_showAccelChar && m_caption == QLatin1String("&")))
        return m_caption + QLatin1Char(' ');
    return m_caption;
}

unsigned TShadowLabel::textFlags() const
{
    using namespace Framework;
    // Any alignment or ellipsis value other than those tested adds no flag, so the text is
    // left-aligned and gets no ellipsis.
    unsigned flags = DT_EXPANDTABS;
    if (m_alignment == taRightJustify)
        flags |= DT_RIGHT;
    else if (m_alignment == taCenter)
        flags |= DT_CENTER;
    if (m_wordWrap)
        flags |= DT_WORDBREAK;
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    if (m_ellipsis == elEnd)
        flags |= DT_END_ELLIPSIS;
    else if (m_ellipsis == elPath)
        flags |= DT_PATH_ELLIPSIS;
    return flags;
}

QSize TShadowLabel::sizeHint() const
{
    // Measured as the framework's label measures: wrapping and access keys count, alignment
    // and ellipsis do not.
    using namespace Framework;
    unsigned flags = DT_EXPANDTABS;
    if (m_wordWrap)
        flags |= DT_WORDBREAK;
    if (!m_showAccelChar)
        flags |= DT_NOPREFIX;
    // Measured against the current size, kept at least 1 by 1 so wrapping has a width. With
    // wrapping on, the width stays and only the height follows the text.
    const QSize size = textSize(font(), displayText(), QRect(0, 0, std::max(1, width()), std::max(1, height())), flags);
    return {m_wordWrap ? width() : size.width(), size.height()};
}

// The text decides the size; a right-aligned label keeps its right edge. Measuring waits until
// the label is about to be shown, so a window that sets caption and font one after the other
// measures once.
void TShadowLabel::adjustBounds()
{
    // Before polishing this returns at once. event() calls it again once Polish has been handled,
    // so a change made early still takes effect.
    if (!m_autoSize || !testAttribute(Qt::WA_WState_Polished))
        return;
    const QSize size = sizeHint();
    int left = x();
    // Example: a label at x 100 and 80 wide whose text needs 50 moves to x 130, keeping its right
    // edge at 180.
    if (m_alignment == taRightJustify)
        left = x() + width() - size.width();
    setGeometry(left, y(), size.width(), size.height());
}

void TShadowLabel::paintOn(QPainter& painter, bool offScreen) const
{
    using namespace Framework;
    const QRect client = rect();
    const unsigned flags = textFlags();
    const QString text = displayText();

    // A transparent label paints no background, so whatever lies beneath shows through.
    if (!m_transparent) {
        if (!m_gradation)
            painter.fillRect(client, m_color);
        else if (offScreen)
            painter.drawImage(0, 0, gradientImage(client.size(), m_gradationColor, m_color, m_gradateVert));
        else {
            // A strip one pixel across (or a twentieth of the height plus one, sideways) is
            // computed and stretched over the rectangle.
            const QSize strip =
                m_gradateVert ? QSize(1, client.height()) : QSize(client.width(), client.height() / 20 + 1);
            const QImage line = gradientImage(strip, m_gradationColor, m_color, m_gradateVert);
            // When gradientImage gives a null image, no background is drawn.
            if (!line.isNull())
                painter.drawImage(client, line);
        }
    }

    painter.setFont(font());
    QRect measured = client;
    // DT_CALCRECT only measures. The text height at the client's width lets layoutRect place the
    // text vertically according to m_layout.
    const int textHeight = drawText(painter, text, measured, flags | DT_CALCRECT);
    const QRect layout = layoutRect(client, TTextLayout(m_layout), textHeight);
    // The shadow and highlight are the text's rectangle moved by their offsets, so they stay
    // aligned with the text under any layout.
    const QRect shadowRect = layout.translated(m_shadow->OffsetLeft(), m_shadow->OffsetTop());
    const QRect highlightRect = layout.translated(m_highlight->OffsetLeft(), m_highlight->OffsetTop());

    // A disabled label ignores the chosen colours and uses a fixed grey shadow with the system's
    // button highlight and shadow colours.
    const bool enabled = isEnabled();
    const QColor shadowColor = enabled ? m_shadow->Color() : QColor(128, 128, 128);
    const QColor highlightColor = enabled ? m_highlight->Color() : ColorToRGB(clBtnHighlight);
    const QColor textColor = enabled ? m_fontColor : ColorToRGB(clBtnShadow);

    // The order matters: shadow, then highlight, then text, so each later pass covers the earlier
    // ones where they overlap.
    if (m_shadow->Visible()) {
        QRect r = shadowRect;
        painter.setPen(shadowColor);
        drawText(painter, text, r, flags);
    }
    if (m_highlight->Visible()) {
        QRect r = highlightRect;
        painter.setPen(highlightColor);
        drawText(painter, text, r, flags);
    }

    const QList<Run> runs =
        gradientRuns(text, TTextGradation(m_textGradation), m_fontColor, m_textMidColor, m_textGradationColor);
    // With no runs, the text is drawn whole in textColor and the flags keep their alignment.
    if (runs.isEmpty()) {
        QRect r = layout;
        painter.setPen(textColor);
        drawText(painter, text, r, flags);
        return;
    }
    // Gradient text runs from the left edge, one character at a time, whatever the alignment.
    const QFontMetrics metrics(font());
    // Alignment and wrapping are removed because every piece gets a rectangle of exactly its own
    // width.
    const unsigned charFlags = flags & ~unsigned(DT_RIGHT | DT_CENTER | DT_WORDBREAK);
    int left = layout.left();
    for (const Run& run : runs) {
        const int n = int(run.text.size());
        for (int k = 0; k < n; ++k) {
            const QString piece = run.text.mid(k, 1);
            const int advance = metrics.horizontalAdvance(piece);
            // Each character's rectangle is its advance wide: a piece with advance 7 at left 10
            // spans 10 to 16. When a run holds a single character, its rectangle stretches to the
            // layout's right edge instead.
            QRect r(QPoint(left, layout.top()), QPoint(n == 1 ? layout.right() : left + advance - 1, layout.bottom()));
            painter.setPen(runColor(run.start, run.end, k, n));
            drawText(painter, piece, r, charFlags);
            left += advance;
        }
    }
}

QImage TShadowLabel::render(const QImage& background) const
{
    // Draws on a copy, so the caller's image stays untouched. Without a background, a white RGB32
    // image of the label's size is used.
    QImage image = background.isNull() ? QImage(size(), QImage::Format_RGB32) : background.copy();
    if (background.isNull())
        image.fill(Qt::white);
    QPainter painter(&image);
    Framework::usePixelExactDrawing(painter);
    // The off-screen choice matches paintEvent's test, so the image comes out the same as the
    // screen.
    paintOn(painter, m_flickerless && !m_transparent);
    return image;
}

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Framework::usePixelExactDrawing(painter);
    if (m_flickerless && !m_transparent) {
        // Background and text reach the screen in one copy.
        QImage bitmap(size(), QImage::Format_RGB32);
        // A new QImage has undefined contents, so the bitmap is filled before paintOn paints its
        // background over it.
        bitmap.fill(Qt::black);
        {
            // The inner painter must finish before the bitmap is copied, hence this block.
            QPainter offScreen(&bitmap);
            Framework::usePixelExactDrawing(offScreen);
            paintOn(offScreen, true);
        }
        painter.drawImage(0, 0, bitmap);
        return;
    }
    paintOn(painter, false);
}

void TShadowLabel::changeEvent(QEvent* event)
{
    // A font change alters the text's size, and a change of enabled state alters the colours
    // paintOn picks.
    if (event->type() == QEvent::FontChange)
        adjustBounds();
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

bool TShadowLabel::event(QEvent* event)
{
    // After the base class has handled Polish, the widget counts as polished, so the deferred
    // adjustBounds now measures with the settled font and caption.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Polish)
        adjustBounds();
    return result;
}
