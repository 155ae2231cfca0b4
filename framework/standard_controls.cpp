/*
 * Paints the panel, shape and separator widgets straight with fills and one-pixel edges, and sets
 * up the list box view over its sorted model. Each property setter stores its value and calls
 * update, so the next paint uses it. A few measures of the application's style are replaced for
 * single widgets by giving each its own proxy style that answers one pixel metric and passes every
 * other question to the application's style.
 */
#include "standard_controls.h"

#include <QCheckBox>
#include <QMap>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

namespace {

// Draws a one-pixel bevel on the outermost pixels of rect and returns the rectangle inside it.
// Unlike a bevel's drawEdge this draws on an empty rect too: the inner bevel of a panel 2 pixels
// or less across lands on the outer one, as it always has.
QRect drawBevel(QPainter& painter, const QRect& rect, int bevel)
{
    if (bevel == bvNone)
        return rect;
    // Any bevel value other than none and lowered is drawn as raised.
    const Framework::EdgeColors colors = Framework::edgeColors(bevel == bvLowered ? bvLowered : bvRaised);
    Framework::drawEdge(painter, rect, colors.topLeft, colors.bottomRight);
    // One pixel is taken from each side; for a rect 2 pixels or less across the result is empty,
    // and the panel's fill then draws nothing.
    return rect.adjusted(1, 1, -1, -1);
}

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(const TListBox* list) : QStyledItemDelegate(const_cast<TListBox*>(list)), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Every row is the list box's item height tall, whatever the font asks for; only the width
        // comes from the base delegate.
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->ItemHeight()};
    }

private:
    const TListBox* m_list;
};

} // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void TPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TPanel::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void TPanel::setFontColor(const QColor& color)
{
    m_fontColor = color;
    update();
}

void TPanel::setBevelInner(int bevel)
{
    m_bevelInner = bevel;
    update();
}

void TPanel::setBevelOuter(int bevel)
{
    m_bevelOuter = bevel;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The outer bevel takes the outermost pixel ring, the inner one the ring inside it, and the
    // fill and caption get what remains.
    QRect inner = drawBevel(painter, rect(), m_bevelOuter);
    inner = drawBevel(painter, inner, m_bevelInner);
    painter.fillRect(inner, m_color);
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(m_fontColor);
        painter.drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, m_caption);
    }
}

void TPanel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press stops it from reaching the parent widget.
    event->accept();
}

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::setBrushColor(const QColor& color)
{
    m_brushColor = color;
    update();
}

void TShape::setPenColor(const QColor& color)
{
    m_penColor = color;
    update();
}

void TShape::setPenWidth(int width)
{
    m_penWidth = width;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole rect is filled with the pen colour and the brush fill then covers all of it but a
    // border of the pen's width on each side.
    painter.fillRect(rect(), m_penColor);
    painter.fillRect(rect().adjusted(m_penWidth, m_penWidth, -m_penWidth, -m_penWidth), m_brushColor);
}

TBevel::TBevel(QWidget* parent) : QWidget(parent) {}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = Framework::ColorToRGB(clBtnShadow);
    const QColor light = Framework::ColorToRGB(clBtnHighlight);
    // A square widget counts as horizontal; the shadow line comes first (top or left), the
    // highlight right after it.
    if (width() >= height()) {
        painter.fillRect(QRect(0, 0, width(), 1), dark);
        painter.fillRect(QRect(0, 1, width(), 1), light);
    } else {
        painter.fillRect(QRect(0, 0, 1, height()), dark);
        painter.fillRect(QRect(1, 0, 1, height()), light);
    }
}

TListBox::TListBox(QWidget* parent) : QListView(parent), m_items(new TListBoxModel(this))
{
    setModel(m_items);
    // With uniform item sizes the view asks for one row's size and uses it for all, so every row
    // takes the fixed height the delegate gives.
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    // The view keeps the row size it measured, so it is laid out again to pick up the new height.
    doItemsLayout();
}

namespace {

// The application's style with some of its measures replaced for one control.
class MetricStyle : public QProxyStyle
{
public:
    explicit MetricStyle(QMap<QStyle::PixelMetric, int> metrics) : m_metrics(std::move(metrics)) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        // Only the metric this style was made for is answered here; everything else falls through
        // to the application's style.
        const auto found = m_metrics.constFind(metric);
        if (found != m_metrics.constEnd())
            return *found;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    QMap<QStyle::PixelMetric, int> m_metrics;
};

void replaceMetric(QWidget* widget, QStyle::PixelMetric metric, int value)
{
    QMap<QStyle::PixelMetric, int> metrics{{metric, value}};
    // Each call makes a style that knows one metric, so a second call on the same widget replaces
    // the style of the first; parented to the widget, the style is deleted with it.
    auto* style = new MetricStyle(metrics);
    style->setParent(widget);
    widget->setStyle(style);
}

} // namespace

namespace Framework {

void setThumbLength(QSlider* trackBar, int length)
{
    replaceMetric(trackBar, QStyle::PM_SliderLength, length);
}

void startTextAfter(QCheckBox* checkBox, int x)
{
    QStyleOptionButton option;
    option.initFrom(checkBox);
    option.text = checkBox->text();
    // The contents rect tells where the style starts the label, in the check box's own
    // coordinates.
    const QRect contents = checkBox->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, checkBox);
    const QString text = checkBox->text();
    qsizetype blanks = 0;
    while (blanks < text.size() && text[blanks] == QLatin1Char(' '))
        ++blanks;
    // Start of the first non-blank character in the parent's coordinates: with the box at x 10,
    // contents at 20 and blanks 6 pixels wide, it is 36.
    const int start = checkBox->x() + contents.left() + checkBox->fontMetrics().horizontalAdvance(text.left(blanks));
    // The caption is only ever moved right; one already at or past x is left alone.
    if (start >= x)
        return;
    const int spacing = checkBox->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, checkBox);
    // Widening the gap between box and label by the shortfall moves the text over: a start of 36
    // and an x of 40 add 4 pixels to the style's spacing.
    replaceMetric(checkBox, QStyle::PM_CheckBoxLabelSpacing, spacing + x - start);
}

} // namespace Framework
