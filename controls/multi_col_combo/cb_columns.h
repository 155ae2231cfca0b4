#pragma once

#include "colors.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>

class QPainter;
class TCBColumns;
class TMultiColComboBox;

// What one owner-draw request of the combo paints with: prepared by the combo (its colour and
// font, or the selection colours) and changed by each column as it draws.
struct TComboCanvas
{
    QPainter* painter = nullptr;
    QColor brush;
    QFont font;
    QColor fontColor;

    void FillRect(const QRect& rect) const;
    // One line of text, vertically centred and clipped to the rectangle; "&" marks the next
    // character as an underlined access key and "&&" stands for one ampersand.
    void DrawText(const QRect& rect, const QString& text, Qt::Alignment horizontal) const;
    // Text with its top-left corner at the point, drawn as it is.
    void TextOut(const QPoint& topLeft, const QString& text, const QRect& clip) const;
};

// One column of the combo's open list: width, background, alignment and font. Colour and font
// follow the combo's while their parent flags are on; a change made to the column itself turns
// the flag off.
class TCBColumn : public QObject
{
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    Q_ENUM(TAlignment)
    Q_PROPERTY(int Width READ Width WRITE setWidth)
    Q_PROPERTY(uint Color READ Color WRITE setColor)
    Q_PROPERTY(TAlignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(uint FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE setParentColor)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE setParentFont)

    explicit TCBColumn(TCBColumns* collection);

    int Width() const { return m_width; }
    void setWidth(int width);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TAlignment Alignment() const { return m_alignment; }
    void setAlignment(TAlignment alignment);
    const QFont& Font() const { return m_font; }
    void setFont(const QFont& font);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void setParentColor(bool on);
    bool ParentFont() const { return m_parentFont; }
    void setParentFont(bool on);

    // A form description keeps colour and font only where they are the column's own.
    bool isColorStored() const { return !m_parentColor; }
    bool isFontStored() const { return !m_parentFont; }

    // Copies width, colour, alignment, font and the parent flags of another column, in that
    // order, through the setters. Anything else is refused with the conversion error.
    void Assign(const QObject* source);

    // The combo's colour or font changed; followed while the parent flag is on.
    void ParentColorChanged();
    void ParentFontChanged();

    // Fills the cell and writes the field in it, indented from the aligned edge. A selected row
    // keeps the selection brush and text colour and takes only the column's face and size.
    void DrawColumn(TComboCanvas& canvas, const TMultiColComboBox& combo, const QRect& rect, bool selected,
                    const QString& text) const;

    TMultiColComboBox* Combo() const;

private:
    void copyParentColor();
    void copyParentFont();
    void changed();

    TCBColumns* m_collection;
    int m_width = 60;
    TColor m_color = clWindow;
    TAlignment m_alignment = taLeftJustify;
    QFont m_font;
    TColor m_fontColor = clWindowText;
    bool m_parentColor = true;
    bool m_parentFont = true;
};

// The columns of a combo, in display order. The combo owns it and is its owner.
class TCBColumns : public QObject
{
    Q_OBJECT
public:
    explicit TCBColumns(TMultiColComboBox* owner);
    ~TCBColumns() override;
    TCBColumns(const TCBColumns&) = delete;
    TCBColumns& operator=(const TCBColumns&) = delete;

    TCBColumn* Add();
    void Delete(int index);
    void Clear();
    int Count() const { return int(m_items.size()); }
    // Raises the list index error outside 0..Count-1.
    TCBColumn* GetItem(int index) const;
    void SetItem(int index, const TCBColumn* value);
    TCBColumn* operator[](int index) const { return GetItem(index); }

    // Clears the columns, then adds one per given column and assigns it.
    void Assign(const TCBColumns& source);

    TMultiColComboBox* GetOwner() const { return m_owner; }
    int TotalWidth() const;

    // Passes a change of the combo's colour or font on to the columns that follow it.
    void ColorChanged();
    void FontChanged();
    // A column changed its look.
    void Changed();

private:
    TMultiColComboBox* m_owner;
    QList<TCBColumn*> m_items;
};
