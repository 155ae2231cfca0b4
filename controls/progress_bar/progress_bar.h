#pragma once

#include "colors.h"

#include <QWidget>

enum TdxfBevelOuter { bvNone = 0, bvLowered = 1, bvRaised = 2 };
enum TdxfPBOrientation { orVertical = 0, orHorizontal = 1 };
enum TdxfShowTextStyle { stsPercent = 0, stsPosition = 1 };
enum TdxfPBStyle { sSolid = 0, sRectangles = 1, sExSolid = 2, sExRectangles = 3, sPictures = 4 };

// A progress bar that shows Position between Min and Max as a filled part of its area, with an
// optional centred text. (Stand-in: draws a plain gradient fill; the full control replaces it.)
class TdxfProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BarBevelOuter READ BarBevelOuter WRITE setBarBevelOuter)
    Q_PROPERTY(int ShowTextStyle READ ShowTextStyle WRITE setShowTextStyle)
    Q_PROPERTY(QColor BeginColor READ BeginColor WRITE setBeginColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE setEndColor)
public:
    explicit TdxfProgressBar(QWidget* parent = nullptr);

    int Max() const { return m_max; }
    void setMax(int value);
    int Min() const { return m_min; }
    void setMin(int value);
    int Position() const { return m_position; }
    void setPosition(int value);
    int Step() const { return m_step; }
    void setStep(int value) { m_step = value; }
    bool ShowText() const { return m_showText; }
    void setShowText(bool on);
    int Orientation() const { return m_orientation; }
    void setOrientation(int value);
    int Style() const { return m_style; }
    void setStyle(int value);
    int BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(int value);
    int BarBevelOuter() const { return m_barBevelOuter; }
    void setBarBevelOuter(int value);
    int ShowTextStyle() const { return m_showTextStyle; }
    void setShowTextStyle(int value);
    QColor BeginColor() const { return m_beginColor; }
    void setBeginColor(const QColor& color);
    QColor EndColor() const { return m_endColor; }
    void setEndColor(const QColor& color);

    void StepIt() { setPosition(m_position + m_step); }
    void StepBy(int amount) { setPosition(m_position + amount); }

    // The text the bar shows: the percentage or the position.
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_max = 100;
    int m_min = 0;
    int m_position = 0;
    int m_step = 10;
    bool m_showText = false;
    int m_orientation = orVertical;
    int m_style = sRectangles;
    int m_bevelOuter = bvLowered;
    int m_barBevelOuter = bvNone;
    int m_showTextStyle = stsPercent;
    QColor m_beginColor{0, 0, 128};
    QColor m_endColor{255, 255, 255};
};
