#pragma once

#include <QColor>
#include <QWidget>

// A push button that draws itself: a filled rectangle with an optional frame and a centred
// one-line caption. Under the pointer the caption takes its hover colour and fill and frame
// show their destination colours. It never takes the keyboard focus.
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
public:
    explicit TPCVFadeButton(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    QColor DestColor() const { return m_destColor; }
    void setDestColor(const QColor& color) { m_destColor = color; }
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    QColor BorderDestColor() const { return m_borderDestColor; }
    void setBorderDestColor(const QColor& color) { m_borderDestColor = color; }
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
    void setSpeed(int speed) { m_speed = speed; }
    bool ShowBorder() const { return m_showBorder; }
    void setShowBorder(bool on);
    int BorderHeight() const { return m_borderHeight; }
    void setBorderHeight(int height);

    bool isHovered() const { return m_hovered; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_caption;
    QColor m_color{0, 128, 0};
    QColor m_destColor{0, 255, 0};
    QColor m_borderColor{192, 192, 192};
    QColor m_borderDestColor{255, 255, 255};
    QColor m_captionColor{255, 255, 255};
    QColor m_captionOverColor{0, 255, 0};
    bool m_fadeOnOver = true;
    bool m_fadeOnLeave = true;
    int m_step = 2;
    int m_speed = 10;
    bool m_showBorder = true;
    int m_borderHeight = 1;
    bool m_hovered = false;
    bool m_pressed = false;
};
