#include "input_block.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::Enter:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

} // namespace

TInputBlock::TInputBlock(QWidget* window, const QList<QWidget*>& stillOpen) : m_window(window)
{
    for (QWidget* control : stillOpen)
        m_stillOpen.append(control);
    qApp->installEventFilter(this);
}

TInputBlock::~TInputBlock()
{
    qApp->removeEventFilter(this);
}

bool TInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_window || !watched->isWidgetType() || !isInput(event->type()))
        return false;
    // Only the window's own surface and controls: a window it owns is a window of its own.
    const QWidget* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    for (const QPointer<QWidget>& open : std::as_const(m_stillOpen)) {
        if (open && (open == widget || open->isAncestorOf(widget)))
            return false;
    }
    // A drag over the window is refused rather than left to a control that might take it.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
        event->ignore();
    return true;
}
