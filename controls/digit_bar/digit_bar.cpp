/*
 * TDigitBar is a vertical spin bar: an up button at the top, a down button at the bottom, and
 * between them a track along which a framed box shows the current value as text. The shapes and
 * the value arithmetic come from DigitBarGeometry (layout, valueBox, clickLimits, stepUp,
 * stepDown, clickToPosition, positionToClick). Every value change passes through setPosition,
 * which clamps it to the range, repaints and emits OnChange only on a real change. Setters that
 * affect size go through AdjustBounds, which with auto size fits the widget to the widest range
 * text. A mouse press on a button steps once and, with dbmAllowTimer, repeats while held; the
 * arrow keys and Enter step or move focus depending on the modes.
 */
#include "digit_bar.h"

#include "lines.h"
#include "pictures.h"
#include "pixel_exact.h"
#include "text_drawing.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

using namespace DigitBarGeometry;

// Must run before the first upPicture or downPicture call, or the ":/DigitBar..." resources are
// not registered when they are read.
static void initResources()
{
    // The arrow pictures live in this static library; make sure they are linked in.
    Q_INIT_RESOURCE(digit_bar);
}

namespace {

// The first repeat comes 400 ms after the press; TimerExpired then switches the interval so later
// repeats come every 100 ms.
constexpr int kFirstRepeat = 400;
constexpr int kNextRepeats = 100;

// A rectangle as left, top, right and bottom, the last two exclusive.
struct Edges
{
    int left, top, right, bottom;
};

Edges edgesOf(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height()};
}

// n rings from the outside in, each lit from the top left; returns the rectangle inside them.
Edges drawFrame(QPainter& painter, Edges rect, const QColor& top, const QColor& bottom, int n)
{
    // Ring i is inset by i pixels, and right and bottom are exclusive, hence the -1. For rect
    // {0,0,24,20} and n=2 the rings run along x 0..23 and 1..22, and the result is {2,2,22,18}.
    for (int i = 0; i < n; ++i) {
        const int l = rect.left + i;
        const int t = rect.top + i;
        const int r = rect.right - 1 - i;
        const int b = rect.bottom - 1 - i;
        Framework::drawPolyline(painter, {{l, b}, {l, t}, {r, t}}, top);
        Framework::drawPolyline(painter, {{r, t}, {r, b}, {l - 1, b}}, bottom);
    }
    return {rect.left + n, rect.top + n, rect.right - n, rect.bottom - n};
}

// A frame that looks pressed (its inner ring darkened all round) or raised (a darker outer
// ring at the right and bottom); returns the rectangle inside it.
Edges drawButtonFrame(QPainter& painter, const Edges& rect, const QColor& top, const QColor& bottom, int n,
                      bool pressed)
{
    // r.left-1 and r.top-1 lie on the innermost ring, so the pressed look redraws that ring
    // darker. In the raised look, r.right+n-1 equals rect.right-1, which is the outermost right
    // column.
    const Edges r = drawFrame(painter, rect, top, bottom, n);
    if (pressed) {
        Framework::drawPolyline(painter, {{r.left - 1, r.bottom}, {r.left - 1, r.top - 1}, {r.right, r.top - 1}},
                                darker(top));
        Framework::drawPolyline(painter, {{r.right, r.top - 1}, {r.right, r.bottom}, {r.left - n, r.bottom}},
                                darker(bottom));
    } else {
        Framework::drawPolyline(
            painter,
            {{r.right + n - 1, r.top - n}, {r.right + n - 1, r.bottom + n - 1}, {r.left - n, r.bottom + n - 1}},
            darker(bottom));
    }
    return r;
}

// The arrows are XPM pictures (their resource names carry no suffix); every bar shares one copy
// of each.
QImage loadPicture(const QString& name)
{
    // Converting here means every arrow reaches the bitmap drawing calls in one 32-bit format.
    return Framework::readPicture(name, "XPM").convertToFormat(QImage::Format_RGB32);
}

// The function-local static loads the picture once, on the first call, and every bar reuses it.
const QImage& upPicture()
{
    static const QImage picture = loadPicture(QStringLiteral(":/DigitBarUp"));
    return picture;
}

const QImage& downPicture()
{
    static const QImage picture = loadPicture(QStringLiteral(":/DigitBarDn"));
    return picture;
}

} // namespace

TDigitBar::TDigitBar(QWidget* parent) : QWidget(parent)
{
    initResources();
    // QImage is implicitly shared, so these members refer to the one loaded picture's data.
    m_upPicture = upPicture();
    m_downPicture = downPicture();
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole rectangle first, so Qt does not need to erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    resize(24, 100);
}

TDigitBar::~TDigitBar() = default;

void TDigitBar::setAutoSize(bool on)
{
    if (on == m_autoSize)
        return;
    m_autoSize = on;
    if (on)
        AdjustBounds();
}

void TDigitBar::setBtnHeight(int height)
{
    if (height == m_btnHeight)
        return;
    m_btnHeight = height;
    AdjustBounds();
}

void TDigitBar::setMax(int max)
{
    // The maximum never drops below the minimum. With min 0, max 10 and position 8, setMax(5)
    // moves the position to 5 and emits OnChange.
    max = std::max(max, m_min);
    if (max == m_max)
        return;
    m_max = max;
    if (m_position > m_max)
        setPosition(m_max);
    AdjustBounds();
}

void TDigitBar::setMin(int min)
{
    // The minimum is kept at or below the maximum; this keeps the range that std::clamp in
    // setPosition needs.
    min = std::min(min, m_max);
    if (min == m_min)
        return;
    m_min = min;
    if (m_position < m_min)
        setPosition(m_min);
    AdjustBounds();
}

void TDigitBar::setModes(TDigitBarModes modes)
{
    if (modes == m_modes)
        return;
    m_modes = modes;
    AdjustBounds();
}

void TDigitBar::setPosition(int position)
{
    // Setting the same value again returns early, so OnChange fires only when the position
    // actually moves.
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    update();
    Change();
}

void TDigitBar::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TDigitBar::setFontColor(const QColor& color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
}

void TDigitBar::setBarColor(TColor color)
{
    if (color == m_barColor)
        return;
    m_barColor = color;
    update();
}

void TDigitBar::setBevelWidth(int width)
{
    // The bevel is at least one pixel wide, and the spacing is never negative.
    width = std::max(width, 1);
    if (width == m_bevelWidth)
        return;
    m_bevelWidth = width;
    AdjustBounds();
}

void TDigitBar::setSpacing(int spacing)
{
    spacing = std::max(spacing, 0);
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    AdjustBounds();
}

void TDigitBar::AdjustBounds()
{
    if (!m_autoSize) {
        update();
        return;
    }
    const QFontMetrics metrics(font());
    // The longer of the min and max texts: with min -100 and max 50, "-100" is measured.
    const QString widest = PositionToStr(ptsMaxStr);
    // The bevel and the spacing appear on both sides of the text.
    const int frame = 2 * (m_bevelWidth + m_spacing);
    const int neededWidth = metrics.horizontalAdvance(widest) + frame;
    // The height only grows, so a tall bar keeps its long track.
    const int neededHeight = std::max(metrics.height() + frame + 2 * m_btnHeight, height());
    // setGeometry triggers resizeEvent, which calls this again; the second call finds the same
    // size and only repaints, so the recursion ends.
    if (width() == neededWidth && height() == neededHeight)
        update();
    else
        setGeometry(x(), y(), neededWidth, neededHeight);
}

// Runs once, on the first Polish event, so auto size is applied before the bar is first shown.
void TDigitBar::Loaded()
{
    m_loaded = true;
    AdjustBounds();
}

void TDigitBar::Change()
{
    emit OnChange();
}

Layout TDigitBar::layout() const
{
    return DigitBarGeometry::layout(size(), m_btnHeight);
}

QRect TDigitBar::valueBox() const
{
    const QRect track = layout().track;
    const int box = boxHeight(QFontMetrics(font()).height(), m_bevelWidth, m_spacing);
    // PositionToClick maps the position into the track space the box leaves free, so the box
    // slides along the track as the value changes.
    return DigitBarGeometry::valueBox(track, box, PositionToClick(track.height() - box));
}

ClickLimits TDigitBar::clickLimits() const
{
    // The height of a digit's cell, which is the font's text height.
    return DigitBarGeometry::clickLimits(layout().track, QFontMetrics(font()).height(), m_bevelWidth, m_spacing);
}

void TDigitBar::UpClick()
{
    setPosition(stepUp(m_min, m_max, m_position, m_increment, hasMode(dbmArrowWrap)));
}

void TDigitBar::DownClick()
{
    setPosition(stepDown(m_min, m_max, m_position, m_increment, hasMode(dbmArrowWrap)));
}

void TDigitBar::ClickToPosition(int y, int upper, int lower)
{
    setPosition(clickToPosition(y, {upper, lower}, m_min, m_max));
}

int TDigitBar::PositionToClick(int free) const
{
    return positionToClick(m_min, m_max, m_position, free);
}

QString TDigitBar::PositionToStr(TPositionToStr kind) const
{
    const auto asText = [this](int value) {
        // dbmThousands uses the current locale's digit grouping; in an English locale, 12345
        // becomes "12,345".
        return hasMode(dbmThousands) ? QLocale().toString(value) : QString::number(value);
    };
    if (kind == ptsPosition)
        return asText(m_position);
    const QString max = asText(m_max);
    const QString min = asText(m_min);
    // Compares character counts; on a tie the max text wins.
    return min.size() > max.size() ? min : max;
}

void TDigitBar::DoUpClick()
{
    UpClick();
    // OnClick is emitted after the step whether or not setPosition changed the value.
    emit OnClick(bctUp);
}

void TDigitBar::DoDownClick()
{
    DownClick();
    emit OnClick(bctDown);
}

void TDigitBar::DoPositionClick(int x, int y, TBarClickType type)
{
    const QRect track = layout().track;
    // A click outside the track changes nothing and emits no OnClick.
    if (!inTrack(track, x, y))
        return;
    const ClickLimits limits = clickLimits();
    ClickToPosition(y, limits.upper, limits.lower);
    emit OnClick(type);
}

void TDigitBar::TimerExpired()
{
    if (!m_repeatTimer)
        return;
    // The interval is switched before the checks, so every expiry after the first comes 100 ms
    // later.
    m_repeatTimer->setInterval(kNextRepeats);
    if (m_clickState == bcsNone || !m_mouseHeld)
        return;
    try {
        if (m_clickState == bcsUp)
            DoUpClick();
        else
            DoDownClick();
    } catch (...) {
        // A failing handler must not keep failing ten times a second.
        m_repeatTimer->stop();
        throw;
    }
}

void TDigitBar::stopRepeat()
{
    if (m_repeatTimer)
        m_repeatTimer->stop();
}

void TDigitBar::postFocusMove(bool next)
{
    // The call is queued, so focus moves only after the current key event has been fully handled.
    QMetaObject::invokeMethod(
        this, [this, next] { focusNextPrevChild(next); }, Qt::QueuedConnection);
}

bool TDigitBar::event(QEvent* event)
{
    // Polish arrives before the first show; m_loaded keeps Loaded to a single call.
    if (event->type() == QEvent::Polish && !m_loaded)
        Loaded();
    return QWidget::event(event);
}

void TDigitBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    else if (event->type() == QEvent::FontChange)
        AdjustBounds();
    QWidget::changeEvent(event);
}

void TDigitBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With auto size on, a resize from outside is corrected back to the fitted width.
    AdjustBounds();
}

void TDigitBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Framework::usePixelExactDrawing(painter);
    const QString text = PositionToStr(ptsPosition);
    const Layout parts = layout();
    const int w = width();
    const BodyColours body = bodyColours(m_barColor);

    painter.fillRect(rect(), Framework::ColorToRGB(m_barColor));

    const auto drawArrow = [&](const QImage& picture, const QRect& button) {
        // The arrow is centred across the widget's width and within the button's height.
        const QPoint at((w - picture.width()) / 2, button.y() + (m_btnHeight - picture.height()) / 2);
        if (isEnabled())
            Framework::drawBitmapAnd(painter, at, picture);
        else
            Framework::drawBitmapInvertedOr(painter, at, picture);
    };
    drawArrow(m_upPicture, parts.upButton);
    drawArrow(m_downPicture, parts.downButton);

    const auto drawButton = [&](const QRect& button, bool pressed) {
        // A pressed button swaps the light and dark colours, so it appears sunken.
        if (pressed)
            drawButtonFrame(painter, edgesOf(button), body.dark, body.light, m_bevelWidth, true);
        else
            drawButtonFrame(painter, edgesOf(button), body.light, body.dark, m_bevelWidth, false);
    };
    drawButton(parts.upButton, m_clickState == bcsUp);
    drawButton(parts.downButton, m_clickState == bcsDown);

    const Edges track = edgesOf(parts.track);
    Framework::drawLineTo(painter, {track.left, track.top}, {track.left, track.bottom}, body.dark);
    Framework::drawLineTo(painter, {track.right - 1, track.top}, {track.right - 1, track.bottom}, body.light);

    const QFontMetrics metrics(font());
    // The text is centred across the widget, or starts at 0 when it is wider, then shifted by
    // track.left. With a width of 24 and a text width of 20, it starts at 2 plus track.left.
    const int textX = std::max(0, (w - metrics.horizontalAdvance(text)) / 2) + track.left;
    const Edges inside = drawButtonFrame(painter, edgesOf(valueBox()), Framework::ColorToRGB(clBtnShadow),
                                         Framework::ColorToRGB(clBtnHighlight), m_bevelWidth, true);
    const QRect insideRect(inside.left, inside.top, inside.right - inside.left, inside.bottom - inside.top);
    // A small box can be used up entirely by its bevels; then neither the fill nor the text is
    // drawn.
    if (insideRect.isValid()) {
        painter.fillRect(insideRect, hasFocus() ? m_focusColor : m_color);
        // The clip keeps text that is too wide inside the value box.
        painter.setClipRect(insideRect);
        painter.setFont(font());
        painter.setPen(m_fontColor);
        Framework::textOut(painter, QPoint(textX, inside.top + m_spacing), text);
    }
}

void TDigitBar::mousePressEvent(QMouseEvent* event)
{
    // The repeat timer and m_mouseHeld are set for any mouse button, before the left-button check.
    QWidget::mousePressEvent(event);
    event->accept();
    m_mouseHeld = true;
    if (hasMode(dbmAllowTimer)) {
        if (!m_repeatTimer) {
            m_repeatTimer = new QTimer(this);
            connect(m_repeatTimer, &QTimer::timeout, this, &TDigitBar::TimerExpired);
        }
        m_repeatTimer->setInterval(kFirstRepeat);
        m_repeatTimer->start();
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    const QPoint at = event->position().toPoint();
    // The buttons are found by the m_btnHeight pixels at the top and bottom, not by the layout
    // rectangles.
    if (at.y() < m_btnHeight) {
        m_clickState = bcsUp;
        DoUpClick();
    } else if (at.y() >= height() - m_btnHeight) {
        m_clickState = bcsDown;
        DoDownClick();
    } else if (hasMode(dbmPosClick)) {
        DoPositionClick(at.x(), at.y(), bctPosition);
    }
}

void TDigitBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // While a button is held the bar keeps the mouse and gets no leave; a move outside is the
    // leave then.
    if (!rect().contains(event->position().toPoint()) &&
        (m_clickState != bcsNone || (m_repeatTimer && m_repeatTimer->isActive())))
        pointerLeft();
    // Dragging with the left button held keeps moving the position while dbmPosMove is set;
    // DoPositionClick ignores points outside the track.
    if ((event->buttons() & Qt::LeftButton) && hasMode(dbmPosMove)) {
        const QPoint at = event->position().toPoint();
        DoPositionClick(at.x(), at.y(), bctMove);
    }
}

void TDigitBar::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // m_mouseHeld is cleared only after the last held button has been released.
    if (!event->buttons())
        m_mouseHeld = false;
    stopRepeat();
    m_clickState = bcsNone;
    update();
}

void TDigitBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    pointerLeft();
}

void TDigitBar::pointerLeft()
{
    stopRepeat();
    m_clickState = bcsNone;
    update();
}

void TDigitBar::keyPressEvent(QKeyEvent* event)
{
    // Without dbmArrowKeys the arrows belong to the window's own navigation.
    const bool arrows = hasMode(dbmArrowKeys);
    switch (event->key()) {
    case Qt::Key_Up:
        if (!arrows)
            break;
        // The button stays drawn as pressed until keyReleaseEvent resets m_clickState.
        m_clickState = bcsUp;
        DoUpClick();
        update();
        return;
    case Qt::Key_Down:
        if (!arrows)
            break;
        m_clickState = bcsDown;
        DoDownClick();
        update();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!arrows)
            break;
        // Right moves focus to the next control, left to the previous one.
        postFocusMove(event->key() == Qt::Key_Right);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!hasMode(dbmEnterNext))
            break;
        postFocusMove(true);
        return;
    default:
        break;
    }
    // Unhandled keys go on to QWidget, so the window's own navigation still works.
    QWidget::keyPressEvent(event);
}

void TDigitBar::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
    // The keyboard's own repeat sends releases too; the button stays down until the real one.
    if (event->isAutoRepeat())
        return;
    m_clickState = bcsNone;
    update();
}

void TDigitBar::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The repaint is needed because the value box uses m_focusColor while the bar has focus.
    update();
}

void TDigitBar::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}
