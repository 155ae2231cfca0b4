#pragma once

class QWidget;

// Activates a window as the window system does when it comes to the front, without needing a
// window manager.
void activate(QWidget* window);
