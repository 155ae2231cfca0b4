#include "progress_bar.h"

#include <QPainter>

#include <cmath>

TdxfProgressBar::TdxfProgressBar(QWidget* parent) : QWidget(parent)
{
    resize(150, 16);
}

void TdxfProgressBar::setMax(int value)
{
    if (value == m_max || value < m_min)
        return;
    m_max = value;
    update();
}

void TdxfProgressBar::setMin(int value)
{
    if (value == m_min || value > m_max)
        return;
    m_min = value;
    update();
}

void TdxfProgressBar::setPosition(int value)
{
    if (value == m_position)
        return;
    m_position = value;
    update();
}

void TdxfProgressBar::setShowText(bool on)
{
    if (on == m_showText)
        return;
    m_showText = on;
    update();
}

void TdxfProgressBar::setOrientation(int value)
{
    if (value == m_orientation)
        return;
    m_orientation = value;
    update();
}

void TdxfProgressBar::setStyle(int value)
{
    if (value == m_style)
        return;
    m_style = value;
    update();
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
    update();
}

void TdxfProgressBar::setEndColor(const QColor& color)
{
    if (color == m_endColor)
        return;
    m_endColor = color;
    update();
}

QString TdxfProgressBar::Text() const
{
    if (m_showTextStyle == stsPosition)
        return QString::number(m_position);
    if (m_max == m_min)
        return QStringLiteral("0 %");
    const double percent = double(qint64(m_position) - m_min) * 100.0 / double(qint64(m_max) - m_min);
    return QString::number(qint64(std::nearbyint(percent))) + QStringLiteral(" %");
}

void TdxfProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect inner = rect().adjusted(2, 2, -2, -2);
    if (m_max > m_min && m_position != m_min) {
        const qint64 extent = (qint64(m_position) - m_min) * inner.width() / (qint64(m_max) - m_min);
        QRect fill = inner;
        fill.setWidth(int(qBound(qint64(0), extent, qint64(inner.width()))));
        QLinearGradient gradient(inner.topLeft(), inner.topRight());
        gradient.setColorAt(0, m_beginColor);
        gradient.setColorAt(1, m_endColor);
        painter.fillRect(fill, gradient);
    }
    if (m_showText) {
        painter.setPen(palette().windowText().color());
        painter.drawText(rect(), Qt::AlignCenter, Text());
    }
}
