#include "fade_button.h"

#include "fade_steps.h"
#include "lines.h"
#include "pixel_exact.h"
#include "text_drawing.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

TPCVFadeButton::TPCVFadeButton(QWidget* parent) : QWidget(parent)
{
    // Only the keyboard focuses it: a click leaves the focus (and a half-typed value) where it is.
    setFocusPolicy(Qt::TabFocus);
    // Pointer moves arrive without a pressed button, as the hover handling needs them.
    setMouseTracking(true);
    // Every pixel comes from the off-screen bitmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 30);
    m_fadeTimer.setInterval(m_speed);
    connect(&m_fadeTimer, &QTimer::timeout, this, &TPCVFadeButton::Animate);
}

TPCVFadeButton::~TPCVFadeButton() = default;

void TPCVFadeButton::setCaption(const QString& caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

void TPCVFadeButton::setColor(TColor color)
{
    // Also an unchanged colour resets what is shown.
    m_color = color;
    m_faceColor = color;
    update();
}

void TPCVFadeButton::setBorderColor(TColor color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    m_frameColor = color;
    update();
}

void TPCVFadeButton::setCaptionColor(const QColor& color)
{
    if (color == m_captionColor)
        return;
    m_captionColor = color;
    update();
}

void TPCVFadeButton::setSpeed(int speed)
{
    m_speed = speed;
    m_fadeTimer.setInterval(std::max(0, speed));
    // A timer of no interval never ticks here (Qt's would tick without pause).
    if (speed <= 0)
        m_fadeTimer.stop();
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

void TPCVFadeButton::MouseMove(Qt::KeyboardModifiers shift, int x, int y)
{
    emit onMouseMove(shift, x, y);
    if (m_captionColor != m_captionOverColor) {
        m_savedCaptionColor = m_captionColor;
        setCaptionColor(m_captionOverColor);
    }
    // A running fade keeps its direction and speed.
    if (!m_fadeTimer.isActive() && m_fadeOnOver) {
        m_fadeDelta = m_step;
        // An interval of 0 would tick without pause; such a fade never moves on.
        if (m_speed > 0)
            m_fadeTimer.start();
        else
            m_fadeTimer.stop();
    }
    if (!m_fadeOnOver) {
        m_frameColor = m_borderDestColor;
        m_faceColor = m_destColor;
        update();
    }
}

void TPCVFadeButton::MouseLeave()
{
    if (m_fadeOnLeave) {
        m_fadeDelta = -m_step;
        if (m_speed > 0)
            m_fadeTimer.start();
        if (m_savedCaptionColor)
            setCaptionColor(*m_savedCaptionColor);
    } else {
        m_fadeTimer.stop();
        m_frameColor = m_borderColor;
        m_faceColor = m_color;
        if (m_savedCaptionColor)
            setCaptionColor(*m_savedCaptionColor);
        update();
    }
    emit onMouseLeave(this);
}

void TPCVFadeButton::Animate()
{
    const TColor face = m_faceColor;
    const TColor frame = m_frameColor;
    const FadeSteps::ChannelStep step = FadeSteps::stepColor(m_faceColor, m_fadeDelta, false, m_color, m_destColor);
    m_faceColor = step.color;
    if (step.stop)
        m_fadeTimer.stop();
    m_frameColor = FadeSteps::stepColor(m_frameColor, m_fadeDelta, true, m_borderColor, m_borderDestColor).color;
    // A tick that changed nothing is followed only by more such ticks (a Step of 0 set during
    // a fade, say): the fade has nowhere to go, so its timer stops rather than run for ever.
    if (m_faceColor == face && m_frameColor == frame)
        m_fadeTimer.stop();
    update();
}

QImage TPCVFadeButton::render() const
{
    // A compatible bitmap starts black.
    QImage bitmap(size(), QImage::Format_RGB32);
    bitmap.fill(Qt::black);
    QPainter painter(&bitmap);
    Framework::usePixelExactDrawing(painter);
    const QColor face = rgb(m_faceColor);
    const QPen pen = m_showBorder ? QPen(rgb(m_frameColor), m_borderHeight) : QPen(Qt::NoPen);
    Framework::drawRectangle(painter, QRect(0, 0, width(), height()), pen, QBrush(face));
    painter.setFont(font());
    painter.setPen(m_captionColor);
    const QFontMetrics metrics(font());
    const QSize text(metrics.horizontalAdvance(m_caption), metrics.height());
    Framework::textOut(painter, FadeSteps::captionOrigin(size(), text), m_caption, &face);
    const QRect mark = focusMarkRect();
    if (m_focusMark && !mark.isEmpty()) {
        painter.setPen(QPen(m_captionColor, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline of a QRect covers one more column and row than its size.
        painter.drawRect(mark.adjusted(0, 0, -1, -1));
    }
    return bitmap;
}

QRect TPCVFadeButton::focusMarkRect() const
{
    // The frame's pen lies centred on the outermost pixels: this many of its pixels are inside.
    const int frame = m_showBorder ? std::max(1, m_borderHeight) / 2 + 1 : 0;
    const int inset = frame + 2;
    return QRect(inset, inset, width() - 2 * inset, height() - 2 * inset);
}

void TPCVFadeButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, render());
}

void TPCVFadeButton::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseMove(event->modifiers(), at.x(), at.y());
    event->accept();
}

void TPCVFadeButton::leaveEvent(QEvent* event)
{
    MouseLeave();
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

void TPCVFadeButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is no press: its release raises nothing.
    event->accept();
    m_pressed = false;
}

void TPCVFadeButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken also when held down, so a window's default button does not see it; one press
        // is one click.
        event->accept();
        if (!event->isAutoRepeat() && isEnabled())
            emit clicked();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TPCVFadeButton::focusInEvent(QFocusEvent* event)
{
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        m_focusMark = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // The focus comes back after the window or a popup had it.
        m_focusMark = m_focusMarkKept;
        break;
    default:
        m_focusMark = false;
        break;
    }
    m_focusMarkKept = false;
    update();
    QWidget::focusInEvent(event);
}

void TPCVFadeButton::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_focusMarkKept = m_focusMark && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason);
    m_focusMark = false;
    update();
    QWidget::focusOutEvent(event);
}

void TPCVFadeButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
