#pragma once

#include "colors.h"
#include "lines.h"
#include "list_box_model.h"

#include <QListView>
#include <QWidget>

// Panels share the edge kinds of the drawing primitives, so their names mean one thing everywhere.
using TPanelBevel = TBevelCut;
Q_DECLARE_METATYPE(TPanelBevel)

// A panel: a windowed container with a fill colour, an outer and an inner bevel of one pixel
// each and an optional centred caption. Being windowed, it takes a mouse press itself.
class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(int BevelOuter READ BevelOuter WRITE setBevelOuter)
public:
    explicit TPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    QColor FontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color);
    int BevelInner() const { return m_bevelInner; }
    void setBevelInner(int bevel);
    int BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(int bevel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_caption;
    QColor m_color = Framework::ColorToRGB(clBtnFace);
    QColor m_fontColor = Qt::black;
    int m_bevelInner = bvNone;
    int m_bevelOuter = bvRaised;
};

// A filled rectangle with an outline of the pen's width. Windowless: a press goes through to
// the window beneath.
class TShape : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE setBrushColor)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE setPenWidth)
public:
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return m_brushColor; }
    void setBrushColor(const QColor& color);
    QColor PenColor() const { return m_penColor; }
    void setPenColor(const QColor& color);
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brushColor = Qt::white;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
};

// A lowered separator line: a shadow line with a highlight line beside it.
class TBevel : public QWidget
{
    Q_OBJECT
public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A list box of text rows with a fixed row height and single selection. Sorted, a new row goes
// to its sorted place (see TListBoxModel); rows are read by index.
class TListBox : public QListView
{
    Q_OBJECT
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(bool sortingEnabled READ isSortingEnabled WRITE setSortingEnabled)
public:
    explicit TListBox(QWidget* parent = nullptr);

    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    bool isSortingEnabled() const { return m_items->isSorted(); }
    void setSortingEnabled(bool on) { m_items->setSorted(on); }

    int count() const { return m_items->count(); }
    QString itemText(int row) const { return m_items->text(row); }
    QStringList items() const { return m_items->texts(); }
    void addItem(const QString& text) { m_items->add(text); }
    void addItems(QStringList texts) { m_items->add(std::move(texts)); }
    void clear() { m_items->clear(); }
    TListBoxModel* itemModel() const { return m_items; }

private:
    TListBoxModel* m_items;
    int m_itemHeight = 13;
};

class QCheckBox;
class QSlider;

namespace Framework {

// Gives a track bar a thumb of the given length along its groove (the toolkit's style decides
// the rest of its look).
void setThumbLength(QSlider* trackBar, int length);

// Moves a check box's caption right, when needed, so that its first character after the
// leading blanks starts at x (in the parent's coordinates): the blanks are room for a control
// laid over them, and a face with narrower blanks must not slide the text under it.
void startTextAfter(QCheckBox* checkBox, int x);

} // namespace Framework
