#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>

enum THintStyle { hsFukidashi = 0, hsRoundRect = 1, hsLineString = 2, hsOwnerDraw = 3 };

// The shapes of the styled hint window, apart from painting so each can be checked alone.
namespace HintShapes {

// The activation rectangle grown for the style: a balloon adds its tab row of 9 pixels below,
// a leader line 21 pixels right and 12 below; the others keep it.
QRect adjustedRect(THintStyle style, const QRect& rect);

// The window shape for a hint of w by h; an empty region means no shape (a plain rectangle).
QRegion windowShape(THintStyle style, int w, int h);

// The eight points of the balloon's outline.
QList<QPoint> balloonOutline(int w, int h);

// Where the shadow copies and the text go, per style.
QList<QPoint> shadowOffsets(THintStyle style);
QPoint textOffset(THintStyle style);

} // namespace HintShapes
