/*
 * Pure geometry and text for the progress bar, with no widget state: the functions take
 * rectangles, sizes and the Min/Max/Position range, and return rectangles, colours, block lists,
 * picture spots or strings. Rectangles are built from exclusive right and bottom edges. Horizontal
 * bars grow from the left and vertical bars grow up from the bottom. Position differences are
 * taken in 64 bits, so a range spanning the whole int range does not overflow.
 */
#include "progress_geometry.h"

#include "gradients.h"

#include <algorithm>
#include <cmath>

namespace ProgressGeometry {

namespace {

QRect fromEdges(int left, int top, int right, int bottom)
{
    // Right and bottom are exclusive: fromEdges(0, 0, 10, 5) is 10 by 5 pixels.
    return QRect(left, top, right - left, bottom - top);
}

int exclusiveRight(const QRect& rect)
{
    return rect.x() + rect.width();
}

int exclusiveBottom(const QRect& rect)
{
    return rect.y() + rect.height();
}

// part * length / whole cut towards zero, in a range that cannot overflow an int; a result
// beyond ±length is held there, as it only ever gets clipped to the bar.
int scaled(qint64 part, int length, qint64 whole)
{
    // Example: part 50, length 100, whole 200 gives 25; part -3, length 10, whole 4 gives -7.5,
    // cut to -7.
    const double value = std::trunc(double(part) * length / double(whole));
    const double limit = std::abs(double(length)) + 1;
    return int(std::clamp(value, -limit, limit));
}

} // namespace

QRect innerRect(const QRect& client, TBevelCut bevelOuter)
{
    // An outer edge takes two pixels on each side: a 150 by 16 client at the origin becomes 146 by
    // 12 at (2, 2).
    return bevelOuter == bvNone ? client : client.adjusted(2, 2, -2, -2);
}

QRect fillRect(const QRect& inner, bool horizontal, const Range& range)
{
    // There is no fill at Min or below, or when there is no inner area.
    if (range.position == range.min || inner.isEmpty())
        return {};
    const qint64 span = qint64(range.max) - range.min;
    const qint64 length = qint64(range.position) - range.min;
    if (length < 0)
        return {};
    const int left = inner.x();
    const int top = inner.y();
    const int right = exclusiveRight(inner);
    const int bottom = exclusiveBottom(inner);
    if (horizontal) {
        // With Max equal to Min, any Position above Min fills the whole length. Example: width
        // 146, Min 0, Max 100, Position 50 gives an extent of 73; a Position beyond Max is cut at
        // the inner edge.
        const int extent = span == 0 ? inner.width() : scaled(length, inner.width(), span);
        return fromEdges(left, top, std::min(left + extent, right), bottom);
    }
    const int extent = span == 0 ? inner.height() : scaled(length, inner.height(), span);
    return fromEdges(left, std::max(bottom - extent, top), right, bottom);
}

QColor blend(const QColor& begin, const QColor& end, int offset, int range)
{
    // With a zero range the begin colour is returned with its alpha dropped.
    if (range == 0)
        return QColor(begin.red(), begin.green(), begin.blue());
    // An offset outside 0..range mixes past the end colours, so each channel is held to 0..255.
    const auto channel = [&](int b, int e) { return std::clamp(Framework::mixChannel(b, e, offset, range), 0, 255); };
    return QColor(channel(begin.red(), end.red()), channel(begin.green(), end.green()),
                  channel(begin.blue(), end.blue()));
}

int blockPitch(int thickness)
{
    // A thickness of 12 gives trunc(8) + 2 = 10.
    return int(std::trunc(2.0 * thickness / 3.0)) + 2;
}

QList<Block> blocks(const QRect& fill, bool horizontal, int pitch, bool full)
{
    QList<Block> result;
    if (fill.isEmpty() || pitch <= 0)
        return result;
    const int left = fill.x();
    const int top = fill.y();
    const int right = exclusiveRight(fill);
    const int bottom = exclusiveBottom(fill);
    if (horizontal) {
        // A bar shorter than one slot closes from its own start.
        int last = left;
        // Each slot of pitch pixels holds a block pitch - 2 wide and a 2-pixel gap, and a slot
        // counts only when it ends inside the fill; its offset is the slot's far end. Example: a
        // fill 25 wide from 0 with pitch 10 gives blocks over columns 0 to 7 and 10 to 17, with
        // offsets 10 and 20, and when full a closing block over columns 20 to 24.
        for (int x = left + pitch; x <= right - 1; x += pitch) {
            result.append({fromEdges(x - pitch, top, x - 2, bottom), x - left});
            last = x;
        }
        if (full)
            result.append({fromEdges(last, top, right, bottom), last - left});
        return result;
    }
    // Vertical slots count up from the row above the bottom one, which stays empty.
    int last = bottom - 1;
    // Example: fill rows 0 to 24, pitch 10: y = 14 gives rows 16 to 23 with offset 11, y = 4 gives
    // rows 6 to 13 with offset 21, and when full a closing block covers rows 0 to 3 with offset
    // 21.
    for (int y = bottom - 1 - pitch; y >= top; y -= pitch) {
        result.append({fromEdges(left, y + 2, right, y + pitch), bottom - y});
        last = y;
    }
    if (full)
        result.append({fromEdges(left, top, right, last), bottom - last});
    return result;
}

QList<QPoint> pictureSpots(const QRect& fill, bool horizontal, QSize picture, bool atMax)
{
    QList<QPoint> result;
    if (fill.isEmpty() || picture.width() <= 0 || picture.height() <= 0)
        return result;
    const int left = fill.x();
    const int top = fill.y();
    const int right = exclusiveRight(fill);
    const int bottom = exclusiveBottom(fill);
    if (horizontal) {
        const int w = picture.width();
        int last = left;
        // Pictures tile like blocks but without gaps; a picture is placed only when it fits wholly
        // in the fill, and the closing one at Max starts where the last whole one ended.
        for (int x = left + w; x <= right - 1; x += w) {
            result.append({x - w, top});
            last = x;
        }
        if (atMax)
            result.append({last, top});
        return result;
    }
    const int h = picture.height();
    int last = bottom - 1;
    // Spots step up from the row above the bottom; at Max one more picture goes one picture height
    // above the last.
    for (int y = bottom - 1 - h; y >= top; y -= h) {
        result.append({left, y});
        last = y;
    }
    if (atMax)
        result.append({left, last - h});
    return result;
}

QString text(TdxfShowTextStyle style, const Range& range)
{
    if (style == stsPosition)
        return QString::number(range.position);
    const qint64 span = qint64(range.max) - range.min;
    const qint64 length = qint64(range.position) - range.min;
    // The percentage is rounded to the nearest whole number: Position 50 with Min 0 and Max 200
    // gives "25 %". With Max equal to Min it is 100 above Min and 0 otherwise.
    qint64 percent = 0;
    if (span != 0)
        percent = qint64(std::nearbyint(double(length) * 100.0 / double(span)));
    else if (length > 0)
        percent = 100;
    return QString::number(percent) + QStringLiteral(" %");
}

QRect positionStrip(const QRect& client, bool horizontal, TdxfPBStyle style, QSize picture, const Range& range,
                    int previous)
{
    const qint64 span = qint64(range.max) - range.min;
    const int lo = std::min(previous, range.position);
    const int hi = std::max(previous, range.position);
    int left = client.x();
    int top = client.y();
    int right = exclusiveRight(client);
    int bottom = exclusiveBottom(client);
    // An empty range has no scale to find the strip on, so the whole client goes stale.
    if (span != 0) {
        const int length = horizontal ? client.width() : client.height();
        // The strip is measured on the client's length, not the inner one, and widened by 2 pixels
        // each way to cover the edges. Example: width 150, Min 0, Max 100, previous 40, Position
        // 50 gives extents of 60 and 75, so the strip runs from 58 to 77.
        const auto extent = [&](int p) { return scaled(qint64(p) - range.min, length, span); };
        if (horizontal) {
            left = client.x() + extent(lo) - 2;
            right = client.x() + extent(hi) + 2;
        } else {
            top = bottom - extent(hi) - 2;
            bottom = bottom - extent(lo) + 2;
        }
    }
    // Block and picture styles change whole blocks or pictures, so the strip grows by one pitch or
    // picture size each way; a client 16 pixels high gives a pitch of 12, widening 58..77 to
    // 46..89.
    if (style == sRectangles || style == sExRectangles || style == sPictures) {
        if (horizontal) {
            const int widen = style == sPictures ? picture.width() : blockPitch(bottom - top);
            left -= widen;
            right += widen;
        } else {
            const int widen = style == sPictures ? picture.height() : blockPitch(right - left);
            top -= widen;
            bottom += widen;
        }
    }
    // A strip of zero width or height leaves nothing to repaint.
    if (right == left || bottom == top)
        return {};
    return fromEdges(left, top, right, bottom);
}

QRect textBox(QSize control, bool horizontal, QSize textSize)
{
    const int w = textSize.width();
    const int h = textSize.height();
    // The box is centred by integer halving, so text larger than the control gets a negative
    // origin; vertical text swaps width and height.
    if (horizontal)
        return QRect((control.width() - w) / 2, (control.height() - h) / 2, w, h);
    return QRect((control.width() - h) / 2, (control.height() - w) / 2, h, w);
}

} // namespace ProgressGeometry
