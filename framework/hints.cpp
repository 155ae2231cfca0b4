/*
 * Shows pointer hints for controls that carry a tooltip. THints is one application-wide event
 * filter: pointer moves tell it which control lies under the pointer, and a change of control
 * starts a pause timer. When the pause ends, pauseElapsed takes the control's tooltip, lets
 * OnShowHint change or refuse it, and shows it in a THintWindow, which is made on first use. The
 * hide timer later hides it, and a press, key, wheel or leaving the window cancels everything.
 * THintWindow sizes the text from the font and keeps the window on the screen.
 */
#include "hints.h"

#include "pixel_exact.h"
#include "text_drawing.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

// The height of the pointer's image below its hot spot, where a hint starts.
constexpr int kCursorHeight = 20;

} // namespace

// The window neither takes focus nor receives the mouse, so a hint never steals either from the
// window beneath it.
THintWindow::THintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QRect THintWindow::CalcHintRect(int maxWidth, const QString& hint) const
{
    const QSize size = Framework::textSize(font(), hint, QRect(0, 0, std::max(1, maxWidth), 0),
                                           Framework::DT_LEFT | Framework::DT_WORDBREAK | Framework::DT_NOPREFIX);
    // Six pixels of width and two of height frame the text; e.g. 40 by 13 pixels of text give a 46
    // by 15 rect at the origin, which pauseElapsed then moves to the hint position.
    return QRect(0, 0, size.width() + 6, size.height() + 2);
}

void THintWindow::ActivateHint(QRect rect, const QString& hint)
{
    m_text = hint;
    // Four more pixels of height, so a 15-pixel-high rect from CalcHintRect shows 19 high.
    rect.setHeight(rect.height() + 4);
    const QScreen* screen = QGuiApplication::screenAt(rect.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Right and bottom are pulled in before left and top, so a hint larger than the screen
        // keeps its top-left corner on it.
        const QRect area = screen->geometry();
        if (rect.right() > area.right())
            rect.moveRight(area.right());
        if (rect.bottom() > area.bottom())
            rect.moveBottom(area.bottom());
        if (rect.left() < area.left())
            rect.moveLeft(area.left());
        if (rect.top() < area.top())
            rect.moveTop(area.top());
    }
    setGeometry(rect);
    show();
    update();
}

void THintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Framework::usePixelExactDrawing(painter);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    QRect textRect = rect().adjusted(2, 2, 0, 0);
    Framework::drawText(painter, m_text, textRect,
                        Framework::DT_LEFT | Framework::DT_WORDBREAK | Framework::DT_NOPREFIX);
}

THints& THints::instance()
{
    // Created on first use and never deleted, so it lasts for the whole process.
    static THints* hints = new THints;
    return *hints;
}

THints::THints()
{
    m_pauseTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &THints::pauseElapsed);
    connect(&m_hideTimer, &QTimer::timeout, this, &THints::hideElapsed);
    // On the application the filter sees the events of every object; without an application object
    // no events are watched.
    if (qApp)
        qApp->installEventFilter(this);
}

void THints::setShowHint(bool on)
{
    if (on == m_showHint)
        return;
    m_showHint = on;
    cancelHint();
    // Any change of the setting cancels the current hint and deletes the window.
    delete m_window;
}

void THints::recreateHintWindow()
{
    setShowHint(false);
    setShowHint(true);
}

QPoint THints::defaultHintPos(QPoint globalPos)
{
    // 20 pixels below the pointer: a pointer at (100, 50) gives (100, 70).
    return globalPos + QPoint(0, kCursorHeight);
}

QWidget* THints::hintControlAt(QWidget* widget)
{
    // The walk stops once the window itself has been checked, so a hint never comes from another
    // window's control.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w;
    }
    return nullptr;
}

void THints::pointerOver(QWidget* widget, QPoint globalPos)
{
    if (widget && qobject_cast<THintWindow*>(widget->window()))
        return;
    m_pointer = globalPos;
    QWidget* control = hintControlAt(widget);
    // Moving within the same control only records the position that the hint will start from.
    if (control == m_hintControl)
        return;
    const bool wasShowing = m_showing;
    m_hintControl = control;
    if (OnHint)
        OnHint();
    hideWindow();
    m_pauseTimer.stop();
    if (!control || !m_showHint) {
        m_showing = false;
        m_hideTimer.stop();
        return;
    }
    // Once a hint shows, the next control's hint follows after the short pause.
    m_showing = wasShowing;
    m_pauseTimer.start(wasShowing ? m_hintShortPause : m_hintPause);
}

void THints::cancelHint()
{
    m_pauseTimer.stop();
    m_hideTimer.stop();
    m_showing = false;
    m_hintControl = nullptr;
    hideWindow();
}

void THints::hideWindow()
{
    if (m_window)
        m_window->hide();
}

void THints::pauseElapsed()
{
    m_pauseTimer.stop();
    QWidget* control = m_hintControl;
    // The control may have been hidden during the pause; then nothing shows.
    if (!control || !m_showHint || !control->isVisible())
        return;
    QString hint = control->toolTip();
    const QScreen* screen = control->screen() ? control->screen() : QGuiApplication::primaryScreen();
    THintInfo info;
    info.HintControl = control;
    info.HintPos = defaultHintPos(m_pointer);
    // Hints may be as wide as the screen, or 1024 pixels when there is no screen.
    info.HintMaxWidth = screen ? screen->geometry().width() : 1024;
    info.CursorRect = QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
    bool canShow = true;
    // OnShowHint may change the text, the position or the maximum width before the rect is worked
    // out, or refuse the hint; an empty text is refused as well.
    if (OnShowHint)
        OnShowHint(hint, canShow, info);
    if (!canShow || hint.isEmpty())
        return;
    if (!m_window)
        m_window = m_windowClass ? m_windowClass() : new THintWindow;
    const QRect rect = m_window->CalcHintRect(info.HintMaxWidth, hint).translated(info.HintPos);
    m_window->ActivateHint(rect, hint);
    m_showing = true;
    m_hideTimer.start(m_hintHidePause);
}

void THints::hideElapsed()
{
    m_hideTimer.stop();
    // m_hintControl stays set, so the same control shows no hint again until the pointer leaves
    // it.
    hideWindow();
    m_showing = false;
}

bool THints::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        return true; // hints are ours; the toolkit's own tooltip never shows
    case QEvent::MouseMove:
        // Windows see every move, tracked or not; the control under the pointer is looked up.
        if (watched->isWindowType()) {
            const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            pointerOver(QApplication::widgetAt(global), global);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // A press or a key ends what the pointer was resting for, on a window or a widget.
        if (m_pauseTimer.isActive() || m_hideTimer.isActive() || m_hintControl)
            cancelHint();
        break;
    case QEvent::Leave:
        // Only a Leave with the cursor outside the window's geometry cancels; one sent while the
        // pointer is still inside keeps the hint.
        if (watched->isWindowType() && !qobject_cast<QWindow*>(watched)->geometry().contains(QCursor::pos()))
            cancelHint();
        break;
    default:
        break;
    }
    // Everything except ToolTip is passed on, so the filter only watches.
    return QObject::eventFilter(watched, event);
}
