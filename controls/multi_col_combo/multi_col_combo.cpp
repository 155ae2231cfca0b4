/*
 * Builds a combo box whose items are lines of fields, shown as columns in the open list and as one
 * field in the closed box. The items live in a TComboLines model and the look in TCBColumns. A
 * delegate draws every list row through CNDrawItem, and the closed, non-editable box paints its
 * field area through it too, with comboBoxEdit set. CNDrawItem prepares a TComboCanvas, and
 * DrawItem either writes the box's text or hands each field to its column. Colour and font changes
 * go through CMColorChanged and CMFontChanged to the columns and to the line edit, which exists
 * only while the box is editable.
 */
#include "multi_col_combo.h"

#include "cb_columns.h"
#include "combo_lines.h"
#include "exceptions.h"
#include "field_rule.h"
#include "pixel_exact.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace {

// The list drops below the box, as a drop-down list does, instead of opening over it; the
// platform style then also honours the number of rows to show.
class TDropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* dropDownListStyle()
{
    // One style object serves every combo and is parented to the application; QPointer lets it be
    // made again if it was deleted.
    static QPointer<QStyle> style;
    if (!style) {
        style = new TDropDownListStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

// Every row of the open list is drawn by the combo itself, at the combo's row height.
class TColumnsDelegate : public QAbstractItemDelegate
{
public:
    explicit TColumnsDelegate(TMultiColComboBox* combo) : QAbstractItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TMultiColComboBox::TOwnerDrawRequest request;
        request.index = index.row();
        request.rect = option.rect;
        // Selection and focus come from the state the view sets on the option.
        request.selected = option.state.testFlag(QStyle::State_Selected);
        request.focused = option.state.testFlag(QStyle::State_HasFocus);
        m_combo->CNDrawItem(*painter, request);
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Every row is as wide as the dropped list and as high as CBGetItemHeight gives.
        return QSize(m_combo->DroppedWidth(), m_combo->CBGetItemHeight());
    }

private:
    TMultiColComboBox* m_combo;
};

// The platform's dotted focus rectangle: every other pixel of the outline inverted, so drawing
// it twice takes it away again.
void drawFocusRect(QPainter& painter, const QRect& rect)
{
    if (rect.isEmpty())
        return;
    QPolygon dots;
    const auto dot = [&](int x, int y) {
        // A pixel is kept when its x plus y distance from the top-left corner is even; a 4 by 3
        // rectangle at the origin keeps (0,0), (2,0), (0,2), (2,2) and (3,1).
        if (((x - rect.left()) + (y - rect.top())) % 2 == 0)
            dots << QPoint(x, y);
    };
    for (int x = rect.left(); x <= rect.right(); ++x) {
        dot(x, rect.top());
        // A one-row or one-column rectangle is walked once, so no pixel is inverted twice and
        // cancelled.
        if (rect.bottom() != rect.top())
            dot(x, rect.bottom());
    }
    for (int y = rect.top() + 1; y < rect.bottom(); ++y) {
        dot(rect.left(), y);
        if (rect.right() != rect.left())
            dot(rect.right(), y);
    }
    painter.save();
    // XOR with white inverts each dot, which is what lets a second draw remove them.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QColor(255, 255, 255));
    painter.drawPoints(dots);
    painter.restore();
}

} // namespace

// The line model reads m_targetColumn through the lambda each time a line is added or set, so it
// follows setTargetColumn.
TMultiColComboBox::TMultiColComboBox(QWidget* parent)
    : QComboBox(parent), m_columns(new TCBColumns(this)),
      m_lines(new TComboLines([this] { return m_targetColumn; }, this))
{
    setModel(m_lines);
    setStyle(dropDownListStyle());
    useColumnsDelegate();
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    // The box's size comes from its window; measuring every line would only cost time.
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    // Text typed and confirmed is not added as an item.
    setInsertPolicy(NoInsert);
    setMaxVisibleItems(8);
    // Editing is switched on through setCanEdit so the line edit gets its change signal and
    // colours.
    setCanEdit(true);
    // The box starts with one column of the default width.
    m_columns->Add();
    // Picking an item reports a change; typing is connected in setCanEdit.
    connect(this, &QComboBox::activated, this, &TMultiColComboBox::changed);
}

TMultiColComboBox::~TMultiColComboBox() = default;

void TMultiColComboBox::useColumnsDelegate()
{
    // The columns delegate is installed only when another one is in place, so calling this after
    // each style change keeps a working one.
    if (!dynamic_cast<TColumnsDelegate*>(itemDelegate()))
        setItemDelegate(new TColumnsDelegate(this));
}

void TMultiColComboBox::setCanEdit(bool on)
{
    // A repeated call is ignored, so the textEdited connection is made once per line edit.
    if (on == isEditable())
        return;
    setEditable(on);
    setInsertPolicy(NoInsert);
    if (on) {
        connect(lineEdit(), &QLineEdit::textEdited, this, &TMultiColComboBox::changed);
        // The new line edit takes the box's colours.
        CMColorChanged();
    }
    update();
}

void TMultiColComboBox::setColumns(const TCBColumns& columns)
{
    m_columns->Assign(columns);
}

void TMultiColComboBox::setTargetColumn(int column)
{
    // Example: -1 becomes 0 and 300 becomes 255; lines already added keep their own text.
    m_targetColumn = std::clamp(column, 0, 255);
}

void TMultiColComboBox::setIndent(int indent)
{
    if (indent == m_indent)
        return;
    m_indent = indent;
    update();
}

void TMultiColComboBox::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    CMColorChanged();
}

void TMultiColComboBox::setFontColor(TColor color)
{
    if (color == m_fontColor)
        return;
    m_fontColor = color;
    update();
    CMFontChanged();
}

void TMultiColComboBox::setDropDownCount(int count)
{
    // A count below 1 becomes 1.
    setMaxVisibleItems(std::max(count, 1));
}

void TMultiColComboBox::setItemHeight(int height)
{
    height = std::max(height, 1);
    if (height == m_itemHeight)
        return;
    m_itemHeight = height;
    // doItemsLayout makes the view ask the delegate for row sizes again.
    view()->doItemsLayout();
    update();
}

const QStringList& TMultiColComboBox::Items() const
{
    return m_lines->Lines();
}

void TMultiColComboBox::setItems(const QStringList& lines)
{
    // Replaces all lines; each line added cuts its own text at the current target column.
    CBResetContent();
    for (const QString& line : lines)
        CBAddString(line);
}

QString TMultiColComboBox::Text() const
{
    // An editable box gives what is typed; otherwise the current item's own text, empty with no
    // item.
    if (isEditable())
        return currentText();
    return OwnText(currentIndex());
}

void TMultiColComboBox::insertLine(int index, const QString& line)
{
    // The view selects the first item that arrives in an empty box; this box does not.
    const bool noneSelected = currentIndex() < 0;
    // Moving to no item changes an editable box's text, so what was typed is saved here and put
    // back.
    const QString typed = isEditable() ? lineEdit()->text() : QString();
    m_lines->InsertLine(index, line);
    if (noneSelected && currentIndex() >= 0) {
        setCurrentIndex(-1);
        if (isEditable())
            lineEdit()->setText(typed);
    }
}

int TMultiColComboBox::CBAddString(const QString& line)
{
    // Appends at count() and returns that index.
    const int index = count();
    insertLine(index, line);
    return index;
}

void TMultiColComboBox::CBInsertString(int index, const QString& line)
{
    // count() itself is a valid position and appends.
    if (index < 0 || index > count())
        throw EListError(index);
    insertLine(index, line);
}

void TMultiColComboBox::CBDeleteString(int index)
{
    if (index < 0 || index >= count())
        throw EListError(index);
    m_lines->RemoveLine(index);
}

void TMultiColComboBox::CBResetContent()
{
    m_lines->Clear();
}

std::optional<QString> TMultiColComboBox::CBGetLBText(int index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    // nullopt, not empty text, tells an index out of range from an empty line.
    return Items().at(index);
}

QString TMultiColComboBox::OwnText(int index) const
{
    return m_lines->OwnText(index);
}

QString TMultiColComboBox::GetSelectedText() const
{
    // Typed text wins while the line edit reports it modified; otherwise the field is cut from the
    // whole line now, so it follows the current target column, unlike OwnText.
    if (isEditable() && lineEdit()->isModified())
        return currentText();
    return GetColumnText(currentIndex());
}

QString TMultiColComboBox::GetColumnText(int index) const
{
    if (index < 0 || index >= Items().size())
        return QString();
    return FieldOf(Items().at(index), m_targetColumn);
}

int TMultiColComboBox::DroppedWidth() const
{
    // Example: columns of 60 and 80 in a 100-pixel box give 140; a box wider than its columns
    // gives its own width.
    return std::max(m_columns->TotalWidth(), width());
}

void TMultiColComboBox::showPopup()
{
    // droppedDown is emitted before the list opens, so a handler can still change the items.
    emit droppedDown();
    QComboBox::showPopup();
    // Widening has to come after QComboBox has placed and shown the popup, which DropDown checks.
    DropDown();
}

void TMultiColComboBox::DropDown()
{
    QWidget* popup = view()->window();
    // Nothing is done unless the view sits in a visible window of its own.
    if (!popup || popup == window() || !popup->isVisible())
        return;
    QRect geometry = popup->geometry();
    geometry.setWidth(DroppedWidth());
    if (const QScreen* shown = screen()) {
        // A wide list that would leave the screen is moved back onto it.
        const QRect available = shown->availableGeometry();
        // Example: a 300-pixel list at x 900 on a screen whose available area ends at 1023 moves
        // to x 724; the left check runs last, so a list wider than the screen keeps its left edge
        // on it.
        if (geometry.right() > available.right())
            geometry.moveRight(available.right());
        if (geometry.left() < available.left())
            geometry.moveLeft(available.left());
    }
    popup->setGeometry(geometry);
}

void TMultiColComboBox::CMColorChanged()
{
    // Columns that follow the combo copy its colour; the line edit then gets colour and font
    // colour together.
    m_columns->ColorChanged();
    if (isEditable()) {
        QPalette palette = lineEdit()->palette();
        palette.setColor(QPalette::Base, Framework::ColorToRGB(m_color));
        palette.setColor(QPalette::Text, Framework::ColorToRGB(m_fontColor));
        lineEdit()->setPalette(palette);
    }
}

void TMultiColComboBox::CMFontChanged()
{
    m_columns->FontChanged();
    // The font colour sits in the line edit's palette, which CMColorChanged sets.
    if (isEditable())
        CMColorChanged();
}

void TMultiColComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        CMFontChanged();
        break;
    case QEvent::StyleChange:
        useColumnsDelegate();
        break;
    default:
        break;
    }
}

void TMultiColComboBox::paintEvent(QPaintEvent* event)
{
    // The editable box is drawn by QComboBox with its line edit; only the closed list box is drawn
    // by the columns.
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Frame and arrow are drawn without text or icon, and CNDrawItem paints the field area.
    option.currentText.clear();
    option.currentIcon = QIcon();
    style()->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, this);

    TOwnerDrawRequest request;
    request.index = currentIndex();
    request.rect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // With focus, the closed box is drawn in selection colours with a focus rectangle.
    request.selected = hasFocus();
    request.focused = hasFocus();
    request.comboBoxEdit = true;
    CNDrawItem(painter, request);
}

void TMultiColComboBox::CNDrawItem(QPainter& painter, const TOwnerDrawRequest& request)
{
    // DrawItem reads this flag to choose between the box's single text and the columns.
    m_drawingEditArea = request.comboBoxEdit;
    painter.save();
    Framework::usePixelExactDrawing(painter);
    // Each request is clipped to its rectangle, and save and restore hand the painter back
    // unchanged.
    painter.setClipRect(request.rect, Qt::IntersectClip);

    TComboCanvas canvas;
    canvas.painter = &painter;
    canvas.font = font();
    if (request.selected) {
        canvas.brush = Framework::ColorToRGB(clHighlight);
        canvas.fontColor = Framework::ColorToRGB(clHighlightText);
    } else {
        canvas.brush = Framework::ColorToRGB(m_color);
        canvas.fontColor = Framework::ColorToRGB(m_fontColor);
    }
    // With no current item (-1) only the background is painted.
    if (request.index >= 0)
        DrawItem(canvas, request.index, request.rect, request.selected);
    else
        canvas.FillRect(request.rect);
    if (request.focused)
        drawFocusRect(painter, request.rect);
    painter.restore();
}

void TMultiColComboBox::DrawItem(TComboCanvas& canvas, int index, const QRect& rect, bool selected)
{
    if (m_drawingEditArea) {
        canvas.FillRect(rect);
        // The closed box writes GetSelectedText 2 pixels in from the field's corner, without
        // indent or columns.
        canvas.TextOut(rect.topLeft() + QPoint(2, 2), GetSelectedText(), rect);
        return;
    }
    // An index past the lines draws empty fields.
    const QString line = index < Items().size() ? Items().at(index) : QString();
    const QStringList fields = SplitFields(line);
    int x = rect.left();
    for (int k = 0; k < m_columns->Count(); ++k) {
        const TCBColumn* column = m_columns->GetItem(k);
        QRect cell(x, rect.top(), column->Width(), rect.height());
        // A cell running past the row is cut at its right edge while x still moves by the full
        // width; in a row from 0 to 99, columns of 60 and 60 give cells 0..59 and 60..99.
        if (cell.right() > rect.right())
            cell.setRight(rect.right());
        column->DrawColumn(canvas, *this, cell, selected, k < fields.size() ? fields.at(k) : QString());
        x += column->Width();
    }
    // Space left after the last column is filled with the brush as the last column left it.
    if (x <= rect.right())
        canvas.FillRect(QRect(QPoint(x, rect.top()), rect.bottomRight()));
}
