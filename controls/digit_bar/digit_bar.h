#pragma once

#include <QColor>
#include <QWidget>

// A vertical numeric input: an up button at the top, a down button at the bottom and between
// them the value in a box that sits low for Min and high for Max. Position always lies within
// Min..Max; the setters clamp.
class TDigitBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Position READ Position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(int BtnHeight READ BtnHeight WRITE setBtnHeight)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FocusColor READ FocusColor WRITE setFocusColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
public:
    explicit TDigitBar(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    void setMin(int min);
    int Max() const { return m_max; }
    void setMax(int max);
    int Position() const { return m_position; }
    void setPosition(int position);
    int Increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }
    int BtnHeight() const { return m_btnHeight; }
    void setBtnHeight(int height);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    QColor FocusColor() const { return m_focusColor; }
    void setFocusColor(const QColor& color);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    int m_increment = 1;
    int m_btnHeight = 10;
    bool m_autoSize = true;
    QColor m_color{255, 255, 255};
    QColor m_focusColor{0, 255, 255};
    QColor m_fontColor{0, 0, 0};
};
