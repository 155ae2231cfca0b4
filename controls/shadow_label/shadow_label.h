#pragma once

#include <QColor>
#include <QWidget>

// A transparent caption drawn over a silver copy of itself one pixel right and down. It sizes
// itself to its text and, having no window of its own, lets a press through to what is below.
class TShadowLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QColor ShadowColor READ ShadowColor WRITE setShadowColor)
    Q_PROPERTY(bool RightJustify READ RightJustify WRITE setRightJustify)
public:
    explicit TShadowLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    bool RightJustify() const { return m_rightJustify; }
    void setRightJustify(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitToText();

    QString m_caption;
    QColor m_fontColor{0, 0, 0};
    QColor m_shadowColor{192, 192, 192};
    bool m_rightJustify = false;
};
