#include "fade_button.h"

#include <QMouseEvent>
#include <QPainter>

TPCVFadeButton::TPCVFadeButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(150, 30);
}

void TPCVFadeButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TPCVFadeButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TPCVFadeButton::setBorderColor(const QColor& color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void TPCVFadeButton::setCaptionColor(const QColor& color)
{
    m_captionColor = color;
    update();
}

void TPCVFadeButton::setShowBorder(bool on)
{
    if (on == m_showBorder)
        return;
    m_showBorder = on;
    update();
}

void TPCVFadeButton::setBorderHeight(int height)
{
    m_borderHeight = height;
    update();
}

void TPCVFadeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool over = m_hovered && isEnabled();
    const QColor frame = over ? m_borderDestColor : m_borderColor;
    const QColor face = over ? m_destColor : m_color;
    QRect inner = rect();
    if (m_showBorder && m_borderHeight > 0) {
        painter.fillRect(rect(), frame);
        inner = rect().adjusted(m_borderHeight, m_borderHeight, -m_borderHeight, -m_borderHeight);
    }
    painter.fillRect(inner, face);
    painter.setFont(font());
    painter.setPen(over ? m_captionOverColor : m_captionColor);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_caption);
}

void TPCVFadeButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void TPCVFadeButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

void TPCVFadeButton::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void TPCVFadeButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && isEnabled())
        emit clicked();
}

void TPCVFadeButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
