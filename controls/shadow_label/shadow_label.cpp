#include "shadow_label.h"

#include <QEvent>
#include <QPainter>

TShadowLabel::TShadowLabel(QWidget* parent) : QWidget(parent) {}

void TShadowLabel::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    fitToText();
    update();
}

void TShadowLabel::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void TShadowLabel::setShadowColor(const QColor& color)
{
    m_shadowColor = color;
    update();
}

void TShadowLabel::setRightJustify(bool on)
{
    m_rightJustify = on;
    update();
}

QSize TShadowLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_caption), metrics.height()};
}

// The text decides the size; the label keeps its place. Measuring waits until the label is
// about to be shown, so a window that sets caption and font one after the other measures once.
void TShadowLabel::fitToText()
{
    if (testAttribute(Qt::WA_WState_Polished))
        resize(sizeHint());
}

void TShadowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    const int flags = (m_rightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop | Qt::TextSingleLine;
    painter.setPen(m_shadowColor);
    painter.drawText(rect().translated(1, 1), flags, m_caption);
    painter.setPen(m_fontColor);
    painter.drawText(rect(), flags, m_caption);
}

void TShadowLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        fitToText();
    QWidget::changeEvent(event);
}

bool TShadowLabel::event(QEvent* event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::Polish)
        fitToText();
    return result;
}
