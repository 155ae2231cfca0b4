#pragma once

#include "lines.h"
#include "progress_geometry.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

// The edges around the control and the fill are the framework's one-pixel edges.
using TdxfBevelOuter = TBevelCut;

// A progress bar that shows Position between Min and Max as a filled part of its area: plain
// colour, blocks, a colour gradient, gradient blocks or tiled pictures, with optional edges and a
// centred text (the percentage or the position, followed by an optional suffix such as the time
// left). Every paint renders the whole control off screen and copies it in one go, and a
// move of Position repaints only the strip between the old and the new end of the fill, so
// frequent updates do not flicker. Position is not clamped to Min..Max.
//
// Enumerated properties are ints (the values of the enumerations above), so window
// descriptions and callers can set them as plain numbers.
class TdxfProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(int BarBevelOuter READ BarBevelOuter WRITE setBarBevelOuter)
    Q_PROPERTY(int Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(bool ShowText READ ShowText WRITE setShowText)
    Q_PROPERTY(int ShowTextStyle READ ShowTextStyle WRITE setShowTextStyle)
    Q_PROPERTY(QColor BeginColor READ BeginColor WRITE setBeginColor)
    Q_PROPERTY(QColor EndColor READ EndColor WRITE setEndColor)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(int Step READ Step WRITE setStep)
    Q_PROPERTY(bool TransparentGlyph READ TransparentGlyph WRITE setTransparentGlyph)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(QString TextSuffix READ TextSuffix WRITE setTextSuffix)
public:
    explicit TdxfProgressBar(QWidget* parent = nullptr);

    int BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(int value);
    int BarBevelOuter() const { return m_barBevelOuter; }
    void setBarBevelOuter(int value);
    int Orientation() const { return m_orientation; }
    void setOrientation(int value);
    int Max() const { return m_range.max; }
    void setMax(int value);
    int Min() const { return m_range.min; }
    void setMin(int value);
    int Position() const { return m_range.position; }
    void setPosition(int value);
    bool ShowText() const { return m_showText; }
    void setShowText(bool on);
    int ShowTextStyle() const { return m_showTextStyle; }
    void setShowTextStyle(int value);
    QColor BeginColor() const { return m_beginColor; }
    void setBeginColor(const QColor& color);
    QColor EndColor() const { return m_endColor; }
    void setEndColor(const QColor& color);
    int Style() const { return m_style; }
    void setStyle(int value);
    QPixmap Glyph() const { return QPixmap::fromImage(m_glyph); }
    void setGlyph(const QPixmap& picture);
    int Step() const { return m_step; }
    void setStep(int value) { m_step = value; }
    bool TransparentGlyph() const { return m_transparentGlyph; }
    void setTransparentGlyph(bool on);
    // The colour of the text: the font's colour, kept in the palette's text role.
    QColor FontColor() const;
    void setFontColor(const QColor& color);
    // Shown verbatim after the percentage or position; empty by default.
    QString TextSuffix() const { return m_textSuffix; }
    void setTextSuffix(const QString& suffix);

    void StepIt() { StepBy(m_step); }
    // Adds amount to Position, held at the ends of the integer range.
    void StepBy(int amount);

    // The text the bar shows (when ShowText is set): the percentage or the position, then
    // TextSuffix.
    QString Text() const;

    // Applies TransparentGlyph to Glyph and repaints; for callers that set the properties
    // one by one and want the settled look. Runs by itself before the bar is first shown.
    void Loaded();

    // The blend of BeginColor towards EndColor by offset / range.
    QColor Blend(int offset, int range) const;

    // The stale parts after a move of Position: the strip between the old and the new end of
    // the fill, and the text area: the boxes of the previous text, of the text now and of the
    // widest usual text together.
    QRect positionStrip(int previous) const;
    QRect textBox(const QString& previousText) const;

    // Whether Glyph's transparent colour is left out when it is drawn.
    bool glyphTransparent() const { return m_glyphTransparent; }

protected:
    // Marks the fill strip stale and repaints it at once.
    void InvalidatePosition(int previous);
    // Marks the text box and the glyphs of the previous and the new text stale when the text
    // differs from previousText, repainted with the next ordinary paint.
    void InvalidateText(const QString& previousText);
    // Draws the whole control onto painter (an off-screen bitmap).
    void Paint(QPainter& painter);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool horizontal() const { return m_orientation == orHorizontal; }
    void drawFill(QPainter& painter, const QRect& inner, const QRect& fill);
    void drawText(QPainter& painter);
    // Where drawText puts text: its cell (advance width by font height), and the bounds of its
    // glyphs, which may reach past the cell (overhangs, glyphs from a fallback font).
    QRect textCell(const QString& shown) const;
    QRect textInk(const QString& shown) const;

    int m_bevelOuter = bvLowered;
    int m_barBevelOuter = bvNone;
    int m_orientation = orVertical;
    ProgressGeometry::Range m_range;
    bool m_showText = false;
    int m_showTextStyle = stsPercent;
    QColor m_beginColor{0, 0, 128};
    QColor m_endColor{255, 255, 255};
    int m_style = sRectangles;
    QImage m_glyph;
    bool m_glyphTransparent = false;
    int m_step = 10;
    bool m_transparentGlyph = true;
    bool m_loaded = false;
    QString m_textSuffix;
};
