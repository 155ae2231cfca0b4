#pragma once

#include "colors.h"
#include "digit_bar_geometry.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QTimer;

enum TDigitBarMode {
    dbmAllowTimer = 0,
    dbmArrowKeys = 1,
    dbmArrowWrap = 2,
    dbmEnterNext = 3,
    dbmPosClick = 4,
    dbmPosMove = 5,
    dbmThousands = 6
};
// A set of modes, bit n for mode n.
using TDigitBarModes = int;
constexpr TDigitBarModes dbmBit(TDigitBarMode mode)
{
    return 1 << int(mode);
}

enum TBarClickState { bcsNone = 0, bcsUp = 1, bcsDown = 2 };
enum TBarClickType { bctUp = 0, bctDown = 1, bctPosition = 2, bctMove = 3 };
enum TPositionToStr { ptsPosition = 0, ptsMaxStr = 1 };

// A vertical numeric input: an up button at the top, a down button at the bottom and between
// them a track in which a sunken box with the value slides, low for Min and high for Max. The
// value moves by the buttons (repeating while held), by clicking or dragging in the track and by
// the Up and Down keys; Enter, Left and Right can pass the focus on. Position always lies within
// Min..Max; the setters clamp.
class TDigitBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(int BtnHeight READ BtnHeight WRITE setBtnHeight)
    Q_PROPERTY(QColor FocusColor READ FocusColor WRITE setFocusColor)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Modes READ Modes WRITE setModes)
    Q_PROPERTY(int Position READ Position WRITE setPosition NOTIFY OnChange)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(uint BarColor READ BarColor WRITE setBarColor)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE setBevelWidth)
    Q_PROPERTY(int Spacing READ Spacing WRITE setSpacing)
public:
    explicit TDigitBar(QWidget* parent = nullptr);
    ~TDigitBar() override;

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    int BtnHeight() const { return m_btnHeight; }
    void setBtnHeight(int height);
    QColor FocusColor() const { return m_focusColor; }
    void setFocusColor(const QColor& color) { m_focusColor = color; }
    int Increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int Max() const { return m_max; }
    void setMax(int max);
    int Min() const { return m_min; }
    void setMin(int min);
    TDigitBarModes Modes() const { return m_modes; }
    void setModes(TDigitBarModes modes);
    bool hasMode(TDigitBarMode mode) const { return m_modes & dbmBit(mode); }
    int Position() const { return m_position; }
    void setPosition(int position);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    TColor BarColor() const { return m_barColor; }
    void setBarColor(TColor color);
    int BevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    int Spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    TBarClickState clickState() const { return m_clickState; }

    // Fits the size to the widest value text when AutoSize is on; repaints otherwise.
    virtual void AdjustBounds();
    // Applies the size rule once all properties are in; runs by itself before the bar is first
    // shown.
    void Loaded();

    // Where things are now, shared by painting and the mouse.
    DigitBarGeometry::Layout layout() const;
    QRect valueBox() const;
    DigitBarGeometry::ClickLimits clickLimits() const;

    virtual void UpClick();
    virtual void DownClick();
    // Sets Position from a height in the track between the upper and lower limits.
    virtual void ClickToPosition(int y, int upper, int lower);
    // The value box's distance from the bottom of a track with `free` spare pixels; -1 for an
    // empty range.
    virtual int PositionToClick(int free) const;
    // Position, or the longer of Max and Min, as text (grouped by thousands in dbmThousands).
    virtual QString PositionToStr(TPositionToStr kind) const;

    // A step as the buttons and keys make it: the step, then OnClick whatever the outcome.
    void DoUpClick();
    void DoDownClick();
    // A click or drag in the track; points outside it are ignored.
    void DoPositionClick(int x, int y, TBarClickType type);

    // The repeat timer, absent until the first press that wants it.
    QTimer* repeatTimer() const { return m_repeatTimer; }

public slots:
    // A tick of the repeat timer: from now on every 100 ms, stepping while a button is held.
    void TimerExpired();

signals:
    void OnChange();
    void OnClick(TBarClickType clickType);

protected:
    virtual void Change();

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Moves the focus on after the current key has been handled.
    void postFocusMove(bool next);
    void stopRepeat();
    // The pointer has left the control: no more repeating, no button drawn pressed.
    void pointerLeft();

    bool m_autoSize = true;
    int m_btnHeight = 10;
    QColor m_focusColor{0, 255, 255};
    int m_increment = 1;
    int m_max = 100;
    int m_min = 0;
    TDigitBarModes m_modes = dbmBit(dbmAllowTimer) | dbmBit(dbmArrowKeys) | dbmBit(dbmPosMove);
    int m_position = 0;
    QColor m_color = Framework::ColorToRGB(clWindow);
    QColor m_fontColor = Framework::ColorToRGB(clWindowText);
    TColor m_barColor = clBtnFace;
    int m_bevelWidth = 2;
    int m_spacing = 1;

    TBarClickState m_clickState = bcsNone;
    bool m_mouseHeld = false;
    bool m_loaded = false;
    QTimer* m_repeatTimer = nullptr;
    QImage m_upPicture;
    QImage m_downPicture;
};
