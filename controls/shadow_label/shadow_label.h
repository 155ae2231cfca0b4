#pragma once

#include "shadow_text.h"

#include <QColor>
#include <QObject>
#include <QWidget>

// One offset copy of a label's text in its own colour.
class TShadow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(int OffsetLeft READ OffsetLeft WRITE setOffsetLeft)
    Q_PROPERTY(int OffsetTop READ OffsetTop WRITE setOffsetTop)
public:
    explicit TShadow(QObject* parent = nullptr) : QObject(parent) {}

    bool Visible() const { return m_visible; }
    void setVisible(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    int OffsetLeft() const { return m_offsetLeft; }
    void setOffsetLeft(int offset);
    int OffsetTop() const { return m_offsetTop; }
    void setOffsetTop(int offset);

    // Takes the four values of other and reports one change.
    void Assign(const TShadow& other);

signals:
    void OnChange(QObject* sender);

private:
    bool m_visible = true;
    QColor m_color{192, 192, 192};
    int m_offsetLeft = 1;
    int m_offsetTop = 1;
};

enum TEllipsis { elNone = 0, elEnd = 1, elPath = 2 };
enum TAlignment { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

// A label that draws its caption with a drop shadow and a highlight (two offset copies of the
// text), optionally over a two-colour gradient background and with the text coloured from
// character to character. Without a window of its own, a press goes through to what is below.
class TShadowLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(int Layout READ Layout WRITE setLayout)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE setWordWrap)
    Q_PROPERTY(bool ShowAccelChar READ ShowAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(bool Transparent READ Transparent WRITE setTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(int Ellipsis READ Ellipsis WRITE setEllipsis)
    Q_PROPERTY(bool Flickerless READ Flickerless WRITE setFlickerless)
    Q_PROPERTY(bool Gradation READ Gradation WRITE setGradation)
    Q_PROPERTY(bool GradateVert READ GradateVert WRITE setGradateVert)
    Q_PROPERTY(QColor GradationColor READ GradationColor WRITE setGradationColor)
    Q_PROPERTY(int TextGradation READ TextGradation WRITE setTextGradation)
    Q_PROPERTY(QColor TextGradationColor READ TextGradationColor WRITE setTextGradationColor)
    Q_PROPERTY(QColor TextMidColor READ TextMidColor WRITE setTextMidColor)
public:
    explicit TShadowLabel(QWidget* parent = nullptr);
    ~TShadowLabel() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // The colour of the label's font, in which the text is drawn.
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    // A TAlignment.
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // A ShadowText::TTextLayout.
    int Layout() const { return m_layout; }
    void setLayout(int layout);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void setShowAccelChar(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);

    int Ellipsis() const { return m_ellipsis; }
    void setEllipsis(int ellipsis);
    bool Flickerless() const { return m_flickerless; }
    void setFlickerless(bool on) { m_flickerless = on; }
    bool Gradation() const { return m_gradation; }
    void setGradation(bool on);
    bool GradateVert() const { return m_gradateVert; }
    void setGradateVert(bool on);
    QColor GradationColor() const { return m_gradationColor; }
    void setGradationColor(const QColor& color);
    int TextGradation() const { return m_textGradation; }
    void setTextGradation(int gradation);
    QColor TextGradationColor() const { return m_textGradationColor; }
    void setTextGradationColor(const QColor& color);
    QColor TextMidColor() const { return m_textMidColor; }
    void setTextMidColor(const QColor& color);

    TShadow* Highlight() const { return m_highlight; }
    void setHighlight(const TShadow* shadow);
    TShadow* Shadow() const { return m_shadow; }
    void setShadow(const TShadow* shadow);

    // The text as it is laid out: the caption, or a blank for an empty one.
    QString displayText() const;
    // The flags the text is formatted with.
    unsigned textFlags() const;

    // The label as it looks now over `background`, drawn as paintEvent draws it.
    QImage render(const QImage& background) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ShadowChanged(QObject* sender);
    void adjustBounds();
    void paintOn(QPainter& painter, bool offScreen) const;

    QString m_caption;
    QColor m_fontColor{0, 0, 0};
    int m_alignment = taLeftJustify;
    int m_layout = ShadowText::tlTop;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    bool m_transparent = false;
    QColor m_color{240, 240, 240};
    int m_ellipsis = elNone;
    bool m_flickerless = true;
    bool m_gradation = false;
    bool m_gradateVert = false;
    QColor m_gradationColor{0, 0, 255};
    int m_textGradation = ShadowText::tgNone;
    QColor m_textGradationColor{128, 0, 0};
    QColor m_textMidColor{0, 0, 128};
    TShadow* m_highlight;
    TShadow* m_shadow;
};
