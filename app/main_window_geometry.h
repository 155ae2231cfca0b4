#pragma once

#include <QPoint>
#include <QSize>

// The main window's fixed size and the place it opens at. Reading the settings falls back to
// the same place when a stored position would leave the header off every screen.
namespace MainWindowGeometry {

inline constexpr QSize kSize(400, 589);
inline constexpr QPoint kDefaultPosition(20, 20);
// The header bar's height: the strip a user drags the borderless window by.
inline constexpr int kHeaderHeight = 25;

} // namespace MainWindowGeometry
