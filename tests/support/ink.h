#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

// Pixel tests of the drawing primitives: they draw in one ink on a plain paper and look at
// which pixels took the ink.

inline const QColor kPaper(10, 20, 30);
inline const QColor kInk(200, 100, 50);

// A picture filled with the paper colour.
QImage paper(int width = 12, int height = 12);

// The points drawn in anything but the paper colour, row by row.
QList<QPoint> inked(const QImage& image);

// The smallest rectangle around every inked pixel.
QRect inkBounds(const QImage& image);
