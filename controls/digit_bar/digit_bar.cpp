#include "digit_bar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "colors.h"

#include <algorithm>

TDigitBar::TDigitBar(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(24, 100);
}

void TDigitBar::setMin(int min)
{
    m_min = min;
    if (m_max < m_min)
        m_max = m_min;
    setPosition(m_position);
    update();
}

void TDigitBar::setMax(int max)
{
    m_max = max;
    if (m_min > m_max)
        m_min = m_max;
    setPosition(m_position);
    update();
}

void TDigitBar::setPosition(int position)
{
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    update();
    emit changed();
}

void TDigitBar::setBtnHeight(int height)
{
    m_btnHeight = height;
    update();
}

void TDigitBar::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TDigitBar::setFocusColor(const QColor& color)
{
    m_focusColor = color;
    update();
}

void TDigitBar::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void TDigitBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor face = Framework::ColorToRGB(clBtnFace);
    const QColor shadow = Framework::ColorToRGB(clBtnShadow);
    painter.fillRect(rect(), face);
    const QRect up(0, 0, width(), m_btnHeight);
    const QRect down(0, height() - m_btnHeight, width(), m_btnHeight);
    painter.setPen(shadow);
    painter.drawRect(up.adjusted(0, 0, -1, -1));
    painter.drawRect(down.adjusted(0, 0, -1, -1));
    const int cx = width() / 2;
    painter.setPen(Qt::black);
    for (int row = 0; row < 4; ++row) {
        painter.drawLine(cx - row, up.center().y() - 2 + row, cx + row, up.center().y() - 2 + row);
        painter.drawLine(cx - row, down.center().y() + 2 - row, cx + row, down.center().y() + 2 - row);
    }

    const int boxHeight = fontMetrics().height() + 4;
    const int track = std::max(0, height() - 2 * m_btnHeight - boxHeight);
    const int span = std::max(1, m_max - m_min);
    const int top = m_btnHeight + track - int(qint64(track) * (m_position - m_min) / span);
    const QRect box(1, top, width() - 2, boxHeight);
    painter.fillRect(box, hasFocus() ? m_focusColor : m_color);
    painter.setPen(shadow);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(m_fontColor);
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, QString::number(m_position));
}

void TDigitBar::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    const int y = int(event->position().y());
    if (y < m_btnHeight)
        setPosition(m_position + m_increment);
    else if (y >= height() - m_btnHeight)
        setPosition(m_position - m_increment);
}

void TDigitBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        setPosition(m_position + m_increment);
        break;
    case Qt::Key_Down:
        setPosition(m_position - m_increment);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TDigitBar::focusInEvent(QFocusEvent* event)
{
    update();
    QWidget::focusInEvent(event);
}

void TDigitBar::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}
