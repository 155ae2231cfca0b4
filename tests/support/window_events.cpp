/*
 * Sends a window-activation event straight to a widget, outside the window system.
 */
#include "window_events.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

void activate(QWidget* window)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &event);
}
