/*
 * Makes every application hint a THintEx drawn in the style of the TAppHint in force. A TAppHint
 * registers the window factory and rebuilds the hint window when it is created and whenever its
 * font, font colour or style changes; Loaded also routes the application's hint events to it.
 * THintEx reads the active TAppHint each time it is built, activated and painted. ActivateHint
 * grows the rectangle and sets the window mask, and both paintEvent and render erase the
 * background and then run Paint, so render's image matches the screen.
 */
#include "hint_window.h"

#include "lines.h"
#include "pixel_exact.h"
#include "text_drawing.h"
#include "window_shapes.h"

#include <QPainter>

// The component created last, whose style, colours and font the hint window reads; with none
// active, ActivateHint sets no shape and Paint draws nothing.
static TAppHint* s_activeAppHint = nullptr;
// The component whose handlers the application's hint events call.
static TAppHint* s_handlingAppHint = nullptr;

TAppHint::TAppHint(QObject* parent) : QObject(parent)
{
    THints& hints = THints::instance();
    // The factory makes every rebuilt hint window a THintEx.
    hints.setHintWindowClass([] { return new THintEx; });
    // Set before the hint window is rebuilt, so the new window takes this component's font.
    s_activeAppHint = this;
    hints.recreateHintWindow();
}

TAppHint::~TAppHint()
{
    // Only the component in force clears the pointer; destroying an older one leaves the newer one
    // active.
    if (s_activeAppHint == this)
        s_activeAppHint = nullptr;
    // The application must not call into a component that is gone.
    if (s_handlingAppHint == this) {
        THints::instance().OnHint = nullptr;
        THints::instance().OnShowHint = nullptr;
        s_handlingAppHint = nullptr;
    }
}

TAppHint* TAppHint::ActiveAppHint()
{
    return s_activeAppHint;
}

void TAppHint::Loaded()
{
    THints& hints = THints::instance();
    hints.setHintWindowClass([] { return new THintEx; });
    hints.recreateHintWindow();
    // Both handlers capture this; the destructor clears them while this component is still the
    // handler.
    hints.OnHint = [this] { DoHint(this); };
    hints.OnShowHint = [this](QString& hintStr, bool& canShow, THintInfo& info) { ShowHint(hintStr, canShow, info); };
    s_handlingAppHint = this;
}

void TAppHint::setFont(const QFont& font)
{
    m_font = font;
    FontChange();
}

void TAppHint::setFontColor(const QColor& color)
{
    m_fontColor = color;
    FontChange();
}

void TAppHint::FontChange()
{
    // The hint window measures its text with its own copy of the font.
    THints::instance().recreateHintWindow();
}

void TAppHint::setHintStyle(THintStyle style)
{
    // Setting the same style skips rebuilding the hint window.
    if (style == m_hintStyle)
        return;
    m_hintStyle = style;
    THints::instance().recreateHintWindow();
}

void TAppHint::DoHint(QObject* sender)
{
    emit OnHint(sender);
}

void TAppHint::ShowHint(QString& hintStr, bool& canShow, THintInfo& info)
{
    // The hint is lifted 8 pixels before the handlers see it, so a handler can still move it
    // again.
    info.HintPos.ry() -= 8;
    emit OnShowHint(hintStr, canShow, info);
}

THintEx::THintEx(QWidget* parent) : THintWindow(parent)
{
    // Each style paints (or deliberately leaves) every pixel itself.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A window built while no TAppHint is active keeps its default font.
    if (const TAppHint* appHint = TAppHint::ActiveAppHint())
        setFont(Framework::pixelExactFont(appHint->Font()));
}

THintEx::~THintEx()
{
    clearMask();
}

void THintEx::ActivateHint(QRect rect, const QString& hint)
{
    // The mask and shape of the previous activation are dropped first, so a style with no shape
    // (owner-draw, or no active component) leaves a plain rectangular window.
    clearMask();
    m_shape = QRegion();
    const TAppHint* appHint = TAppHint::ActiveAppHint();
    if (appHint) {
        const THintStyle style = appHint->HintStyle();
        // Example: for a balloon a 100 by 40 rectangle becomes 100 by 49, and the shape's box runs
        // from y 9 down to 49 under the tab.
        rect = HintShapes::adjustedRect(style, rect);
        // Only these two styles record the rectangle, whose size Paint uses for their outlines;
        // the balloon keeps its outline points instead.
        if (style == hsRoundRect || style == hsLineString)
            m_hintRect = rect;
        m_shape = HintShapes::windowShape(style, rect.width(), rect.height());
        if (style == hsFukidashi)
            m_outline = HintShapes::balloonOutline(rect.width(), rect.height());
        if (!m_shape.isEmpty())
            setMask(m_shape);
    }
    // The base class places the window with the grown rectangle.
    THintWindow::ActivateHint(rect, hint);
}

void THintEx::eraseBackground(QPainter& painter) const
{
    const TAppHint* appHint = TAppHint::ActiveAppHint();
    // The leader-line style erases nothing and its Paint fills nothing, so only its text and line
    // are drawn.
    if (!appHint || appHint->HintStyle() == hsLineString)
        return;
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
}

void THintEx::Paint(QPainter& painter) const
{
    using namespace Framework;
    const TAppHint* appHint = TAppHint::ActiveAppHint();
    if (!appHint)
        return;
    const THintStyle style = appHint->HintStyle();
    // The solid brush's colour, or else the background colour, is used only by the fallback for an
    // unknown style below.
    const bool solid = appHint->Brush().style() == Qt::SolidPattern;
    const QColor fill = solid ? appHint->Brush().color() : appHint->BGColor();
    painter.setFont(appHint->Font());
    const unsigned flags = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX;

    if (style == hsOwnerDraw) {
        // The owner-draw handler gets the painter and the window size and draws everything;
        // nothing else is painted.
        emit const_cast<TAppHint*>(appHint)->OnPaint(Text(), &painter, width(), height());
        return;
    }
    // Any other style value falls back to a plain filled box with the text 2 pixels in from the
    // top-left.
    if (style != hsFukidashi && style != hsRoundRect && style != hsLineString) {
        QRect textRect = rect().adjusted(2, 2, 0, 0);
        painter.fillRect(rect(), fill);
        painter.setPen(appHint->FontColor());
        drawText(painter, Text(), textRect, flags);
        return;
    }
    if (style != hsLineString)
        painter.fillRect(rect(), appHint->Brush());
    const auto textAt = [&](QPoint offset, const QColor& color) {
        QRect moved = rect().translated(offset);
        painter.setPen(color);
        drawText(painter, Text(), moved, flags);
    };
    // Shadow copies are drawn first so that the text lies over them.
    if (appHint->ShadowVisible()) {
        for (const QPoint& offset : HintShapes::shadowOffsets(style))
            textAt(offset, appHint->ShadowColor());
    }
    textAt(HintShapes::textOffset(style), appHint->FontColor());

    const QColor pen = appHint->Pen().color();
    const bool outlined = appHint->Pen().style() != Qt::NoPen;
    // A pen of NoPen style draws no outline.
    if (!outlined)
        return;
    switch (style) {
    case hsFukidashi:
        drawPolygonOutline(painter, m_outline, pen);
        break;
    case hsRoundRect:
        // The outline uses the recorded activation size and the same 8-pixel corners as the window
        // shape.
        drawRoundRectOutline(painter, QRect(0, 0, m_hintRect.width(), m_hintRect.height()), 8, 8, pen);
        break;
    case hsLineString: {
        // A leader from the corner near the pointer that turns into an underline.
        const int w = m_hintRect.width();
        const int h = m_hintRect.height();
        // Example: for a 120 by 40 window the line runs from (1, 1) down to (17, 38), then across
        // to (120, 38).
        drawPolyline(painter, {{1, 1}, {17, h - 2}, {w, h - 2}}, pen);
        break;
    }
    default:
        break;
    }
}

QImage THintEx::render() const
{
    // The image starts black, so pixels a style leaves unpainted, such as the leader-line
    // background, come out black.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    Framework::usePixelExactDrawing(painter);
    eraseBackground(painter);
    Paint(painter);
    return image;
}

void THintEx::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Framework::usePixelExactDrawing(painter);
    eraseBackground(painter);
    Paint(painter);
}
