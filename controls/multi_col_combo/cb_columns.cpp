/*
 * Paints the columns of the multi-column combo and keeps their look in step with the combo.
 * TComboCanvas carries the painter, brush, font and text colour of one draw request, and each
 * TCBColumn's DrawColumn changes it and fills its cell. A column reaches its combo through its
 * TCBColumns collection. Each setter that changes something calls Changed there, which repaints
 * the combo while one is set. The collection passes the combo's colour and font changes on, and
 * only columns whose parent flag is on copy them.
 */
#include "cb_columns.h"

#include "conversions.h"
#include "exceptions.h"
#include "multi_col_combo.h"
#include "pixel_exact.h"

#include <QPainter>

void TComboCanvas::FillRect(const QRect& rect) const
{
    // An empty rectangle, such as a column of width 0, paints nothing.
    if (!rect.isEmpty())
        painter->fillRect(rect, brush);
}

void TComboCanvas::DrawText(const QRect& rect, const QString& text, Qt::Alignment horizontal) const
{
    if (rect.isEmpty() || text.isEmpty())
        return;
    painter->setFont(Framework::pixelExactFont(font));
    painter->setPen(fontColor);
    // The access-key flag turns "&" into an underline; TextOut draws without it.
    painter->drawText(rect, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
}

void TComboCanvas::TextOut(const QPoint& topLeft, const QString& text, const QRect& clip) const
{
    if (clip.isEmpty() || text.isEmpty())
        return;
    // The clip is added to the painter's and restore takes it off again, so later drawing is not
    // clipped to this rectangle.
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    painter->setFont(Framework::pixelExactFont(font));
    painter->setPen(fontColor);
    // A point given to drawText is the baseline, so the ascent is added to put the text's top at
    // topLeft; at (2, 2) with an ascent of 11 the baseline lies at y 13.
    painter->drawText(QPoint(topLeft.x(), topLeft.y() + painter->fontMetrics().ascent()), text);
    painter->restore();
}

TCBColumn::TCBColumn(TCBColumns* collection) : QObject(collection), m_collection(collection)
{
    // A new column starts with the combo's colour, font and font colour, since both parent flags
    // start on.
    copyParentColor();
    copyParentFont();
}

TMultiColComboBox* TCBColumn::Combo() const
{
    return m_collection->GetOwner();
}

void TCBColumn::changed()
{
    m_collection->Changed();
}

void TCBColumn::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    changed();
}

void TCBColumn::setColor(TColor color)
{
    // The same colour changes nothing, and the parent flag stays as it was.
    if (color == m_color)
        return;
    m_color = color;
    m_parentColor = false;
    changed();
}

void TCBColumn::setAlignment(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    changed();
}

void TCBColumn::setFont(const QFont& font)
{
    // Unlike the colour, font and font colour turn the parent flag off even when the value is
    // unchanged.
    m_font = font;
    m_parentFont = false;
    changed();
}

void TCBColumn::setFontColor(TColor color)
{
    m_fontColor = color;
    m_parentFont = false;
    changed();
}

void TCBColumn::setParentColor(bool on)
{
    if (on == m_parentColor)
        return;
    m_parentColor = on;
    // Turning the flag on copies the combo's value at once; turning it off keeps the current value
    // as the column's own.
    if (on)
        copyParentColor();
    changed();
}

void TCBColumn::setParentFont(bool on)
{
    if (on == m_parentFont)
        return;
    m_parentFont = on;
    if (on)
        copyParentFont();
    changed();
}

void TCBColumn::copyParentColor()
{
    // Without a combo the column keeps its current values.
    if (const TMultiColComboBox* combo = Combo())
        m_color = combo->Color();
}

void TCBColumn::copyParentFont()
{
    if (const TMultiColComboBox* combo = Combo()) {
        m_font = combo->font();
        m_fontColor = combo->FontColor();
    }
}

void TCBColumn::ParentColorChanged()
{
    if (!m_parentColor)
        return;
    copyParentColor();
    changed();
}

void TCBColumn::ParentFontChanged()
{
    if (!m_parentFont)
        return;
    copyParentFont();
    changed();
}

void TCBColumn::Assign(const QObject* source)
{
    const auto* column = qobject_cast<const TCBColumn*>(source);
    // A source of another type, or null, gets the conversion error.
    if (!column)
        throw Framework::assignError(source, this);
    setWidth(column->Width());
    setColor(column->Color());
    setAlignment(column->Alignment());
    setFont(column->Font());
    setFontColor(column->FontColor());
    // The flags come last because setColor and setFont have turned them off; restoring a flag that
    // was on copies this column's combo colour or font over the values just copied.
    setParentColor(column->ParentColor());
    setParentFont(column->ParentFont());
}

void TCBColumn::DrawColumn(TComboCanvas& canvas, const TMultiColComboBox& combo, const QRect& rect, bool selected,
                           const QString& text) const
{
    canvas.font = m_font;
    // A selected row keeps the selection colours the combo put on the shared canvas, and DrawItem
    // fills the space after the last column with the brush the last column left.
    if (!selected) {
        canvas.brush = Framework::ColorToRGB(m_color);
        canvas.fontColor = Framework::ColorToRGB(m_fontColor);
    }
    canvas.FillRect(rect);

    QRect textRect = rect;
    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (m_alignment) {
    case taRightJustify:
        // Right alignment indents from the right edge, the others from the left; with indent 3 a
        // centred field in a cell from x 0 to 59 is centred in x 3 to 59.
        textRect.adjust(0, 0, -combo.Indent(), 0);
        horizontal = Qt::AlignRight;
        break;
    case taCenter:
        textRect.adjust(combo.Indent(), 0, 0, 0);
        horizontal = Qt::AlignHCenter;
        break;
    case taLeftJustify:
        textRect.adjust(combo.Indent(), 0, 0, 0);
        break;
    }
    canvas.DrawText(textRect, text, horizontal);
}

TCBColumns::TCBColumns(TMultiColComboBox* owner) : QObject(owner), m_owner(owner) {}

TCBColumns::~TCBColumns()
{
    // The columns are children; they must not report changes to a combo being destroyed.
    m_owner = nullptr;
    // qDeleteAll removes the columns here, before QObject would delete them as children.
    qDeleteAll(m_items);
}

TCBColumn* TCBColumns::Add()
{
    auto* column = new TCBColumn(this);
    m_items.append(column);
    Changed();
    return column;
}

void TCBColumns::Delete(int index)
{
    TCBColumn* column = GetItem(index);
    // GetItem runs first, so a bad index throws before anything is removed.
    m_items.removeAt(index);
    delete column;
    Changed();
}

void TCBColumns::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
    Changed();
}

TCBColumn* TCBColumns::GetItem(int index) const
{
    if (index < 0 || index >= m_items.size())
        throw EListError(index);
    return m_items.at(index);
}

void TCBColumns::SetItem(int index, const TCBColumn* value)
{
    GetItem(index)->Assign(value);
}

void TCBColumns::Assign(const TCBColumns& source)
{
    if (&source == this)
        return;
    Clear();
    // Each copy goes through Assign, so a copied parent flag pulls the colour or font of this
    // collection's combo, not of the source's.
    for (const TCBColumn* column : source.m_items)
        Add()->Assign(column);
}

int TCBColumns::TotalWidth() const
{
    int total = 0;
    for (const TCBColumn* column : m_items)
        total += column->Width();
    return total;
}

void TCBColumns::ColorChanged()
{
    for (TCBColumn* column : std::as_const(m_items))
        column->ParentColorChanged();
}

void TCBColumns::FontChanged()
{
    for (TCBColumn* column : std::as_const(m_items))
        column->ParentFontChanged();
}

void TCBColumns::Changed()
{
    // With no owner, a change repaints nothing.
    if (m_owner)
        m_owner->update();
}
