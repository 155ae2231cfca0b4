#pragma once

#include "hint_shapes.h"
#include "hints.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>

class QPainter;

// Restyles every hint of the program: while it is alive (the one created last is in force),
// the application's hints are shown by THintEx in its style, colours and font, after its
// pauses, and 8 pixels higher than usual.
class TAppHint : public QObject
{
    Q_OBJECT
public:
    explicit TAppHint(QObject* parent = nullptr);
    ~TAppHint() override;

    static TAppHint* ActiveAppHint();

    // Runs once a window has set every property: the hint window is rebuilt with the font just
    // set, and the application's hint events come here.
    void Loaded();

    QColor BGColor() const { return m_bgColor; }
    void setBGColor(const QColor& color) { m_bgColor = color; }
    QBrush Brush() const { return m_brush; }
    void setBrush(const QBrush& brush) { m_brush = brush; }
    QPen Pen() const { return m_pen; }
    void setPen(const QPen& pen) { m_pen = pen; }
    QFont Font() const { return m_font; }
    void setFont(const QFont& font);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color) { m_shadowColor = color; }
    bool ShadowVisible() const { return m_shadowVisible; }
    void setShadowVisible(bool on) { m_shadowVisible = on; }
    THintStyle HintStyle() const { return m_hintStyle; }
    void setHintStyle(THintStyle style);

    // The application's pauses, read and written through.
    int HintPause() const { return THints::instance().HintPause(); }
    void setHintPause(int ms) { THints::instance().setHintPause(ms); }
    int HintHidePause() const { return THints::instance().HintHidePause(); }
    void setHintHidePause(int ms) { THints::instance().setHintHidePause(ms); }
    int HintShortPause() const { return THints::instance().HintShortPause(); }
    void setHintShortPause(int ms) { THints::instance().setHintShortPause(ms); }

    // The application's hint events, forwarded; the show-hint step first lifts the hint.
    void DoHint(QObject* sender);
    void ShowHint(QString& hintStr, bool& canShow, THintInfo& info);

signals:
    void OnHint(QObject* sender);
    void OnShowHint(QString& hintStr, bool& canShow, THintInfo& info);
    // Draws the hint in the owner-draw style.
    void OnPaint(const QString& hintStr, QPainter* canvas, int width, int height);

private:
    void FontChange();

    QColor m_bgColor{0, 0, 0};
    QBrush m_brush{QColor(0, 0, 128), Qt::SolidPattern};
    QPen m_pen{QColor(0, 0, 0), 1};
    QFont m_font;
    QColor m_fontColor{0, 255, 0};
    QColor m_shadowColor{0, 0, 255};
    bool m_shadowVisible = true;
    THintStyle m_hintStyle = hsFukidashi;
};

// The hint window of the styled hints: a window of the style's shape, its text drawn over a
// shadow copy, read from the TAppHint in force each time it is created, activated and painted.
class THintEx : public THintWindow
{
    Q_OBJECT
public:
    explicit THintEx(QWidget* parent = nullptr);
    ~THintEx() override;

    void ActivateHint(QRect rect, const QString& hint) override;

    // The rectangle of the last activation after the style grew it, the window shape set then
    // (empty for none), and the balloon's outline points.
    QRect HintRect() const { return m_hintRect; }
    QRegion WindowShape() const { return m_shape; }
    QList<QPoint> OutlinePoints() const { return m_outline; }

    // The window as it looks now, drawn as paintEvent draws it.
    QImage render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter) const;
    void eraseBackground(QPainter& painter) const;

    QRect m_hintRect;
    QRegion m_shape;
    QList<QPoint> m_outline;
};
