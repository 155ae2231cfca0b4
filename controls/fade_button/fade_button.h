#pragma once

#include "colors.h"

#include <QColor>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

// A windowless push button that draws itself: a filled rectangle with an optional frame and a
// centred one-line caption. Under the pointer the caption takes its hover colour and fill and
// frame go to their destination colours, at once or by a fade of `Step` per channel every
// `Speed` milliseconds; on leave they go back. It has no pressed or disabled look.
//
// Tab and Shift+Tab reach it, a click never focuses it (so a value typed into an edit and not yet
// confirmed stays as typed when the button is clicked), and Space or Return click it. While the
// focus came from the keyboard a dotted mark inside the frame shows where it is.
class TPCVFadeButton : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor DestColor READ DestColor WRITE setDestColor)
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
    Q_PROPERTY(QColor BorderDestColor READ BorderDestColor WRITE setBorderDestColor)
    Q_PROPERTY(QColor CaptionColor READ CaptionColor WRITE setCaptionColor)
    Q_PROPERTY(QColor CaptionOverColor READ CaptionOverColor WRITE setCaptionOverColor)
    Q_PROPERTY(bool FadeOnOver READ FadeOnOver WRITE setFadeOnOver)
    Q_PROPERTY(bool FadeOnLeave READ FadeOnLeave WRITE setFadeOnLeave)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(int Speed READ Speed WRITE setSpeed)
    Q_PROPERTY(bool ShowBorder READ ShowBorder WRITE setShowBorder)
    Q_PROPERTY(int BorderHeight READ BorderHeight WRITE setBorderHeight)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    explicit TPCVFadeButton(QWidget* parent = nullptr);
    ~TPCVFadeButton() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Colours are read and set as QColors (forms) or as TColor values.
    QColor Color() const { return rgb(m_color); }
    void setColor(const QColor& color) { setColor(Framework::ColorFromQColor(color)); }
    void setColor(TColor color);
    QColor DestColor() const { return rgb(m_destColor); }
    void setDestColor(const QColor& color) { m_destColor = Framework::ColorFromQColor(color); }
    QColor BorderColor() const { return rgb(m_borderColor); }
    void setBorderColor(const QColor& color) { setBorderColor(Framework::ColorFromQColor(color)); }
    void setBorderColor(TColor color);
    QColor BorderDestColor() const { return rgb(m_borderDestColor); }
    void setBorderDestColor(const QColor& color) { m_borderDestColor = Framework::ColorFromQColor(color); }
    // The caption colour is the colour of the button's font.
    QColor CaptionColor() const { return m_captionColor; }
    void setCaptionColor(const QColor& color);
    QColor CaptionOverColor() const { return m_captionOverColor; }
    void setCaptionOverColor(const QColor& color) { m_captionOverColor = color; }
    bool FadeOnOver() const { return m_fadeOnOver; }
    void setFadeOnOver(bool on) { m_fadeOnOver = on; }
    bool FadeOnLeave() const { return m_fadeOnLeave; }
    void setFadeOnLeave(bool on) { m_fadeOnLeave = on; }
    int Step() const { return m_step; }
    void setStep(int step) { m_step = step; }
    int Speed() const { return m_speed; }
    void setSpeed(int speed);
    bool ShowBorder() const { return m_showBorder; }
    void setShowBorder(bool on);
    int BorderHeight() const { return m_borderHeight; }
    void setBorderHeight(int height);

    // A number the windows keep on the button as a mark; the button does nothing with it.
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // What is shown now.
    TColor FaceColor() const { return m_faceColor; }
    TColor FrameColor() const { return m_frameColor; }
    int FadeDelta() const { return m_fadeDelta; }
    const QTimer& FadeTimer() const { return m_fadeTimer; }

    // The pointer moved over the (enabled) button, and left it.
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseLeave();
    // One tick of the fade.
    void Animate();

    // Whether the keyboard focus mark is drawn now.
    bool showsFocusMark() const { return m_focusMark; }

    // The button as it looks now, drawn as paintEvent draws it.
    QImage render() const;

signals:
    void clicked();
    void onMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void onMouseLeave(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QColor rgb(TColor color) { return Framework::ColorToRGB(color); }
    // The pixels the focus mark runs through: two pixels of face inside the frame.
    QRect focusMarkRect() const;

    QString m_caption;
    TColor m_color = RGB(0, 128, 0);
    TColor m_destColor = RGB(0, 255, 0);
    TColor m_borderColor = clSilver;
    TColor m_borderDestColor = clWhite;
    QColor m_captionColor{255, 255, 255};
    QColor m_captionOverColor{0, 255, 0};
    bool m_fadeOnOver = true;
    bool m_fadeOnLeave = true;
    int m_step = 2;
    int m_speed = 10;
    bool m_showBorder = true;
    int m_borderHeight = 1;

    TColor m_faceColor = m_color;
    TColor m_frameColor = m_borderColor;
    int m_fadeDelta = 0;
    std::optional<QColor> m_savedCaptionColor;
    QTimer m_fadeTimer;
    bool m_pressed = false;
    int m_tag = 0;
    bool m_focusMark = false;
    // The mark was shown when the window or a popup took the focus, so it comes back with it.
    bool m_focusMarkKept = false;
};
