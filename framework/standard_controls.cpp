#include "standard_controls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>
#include <QStyledItemDelegate>

namespace {

// Draws a one-pixel bevel on the outermost pixels of rect and returns the rectangle inside it.
QRect drawBevel(QPainter& painter, const QRect& rect, int bevel)
{
    if (bevel == bvNone)
        return rect;
    const QColor light = Framework::ColorToRGB(clBtnHighlight);
    const QColor dark = Framework::ColorToRGB(clBtnShadow);
    const QColor topLeft = bevel == bvLowered ? dark : light;
    const QColor bottomRight = bevel == bvLowered ? light : dark;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
    return rect.adjusted(1, 1, -1, -1);
}

class FixedHeightDelegate : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(const TListBox* list) : QStyledItemDelegate(const_cast<TListBox*>(list)), m_list(list) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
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
    painter.fillRect(rect(), m_penColor);
    painter.fillRect(rect().adjusted(m_penWidth, m_penWidth, -m_penWidth, -m_penWidth), m_brushColor);
}

TBevel::TBevel(QWidget* parent) : QWidget(parent) {}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = Framework::ColorToRGB(clBtnShadow);
    const QColor light = Framework::ColorToRGB(clBtnHighlight);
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
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    doItemsLayout();
}

namespace {

// The application's style with one track bar's thumb length replaced.
class ThumbLengthStyle : public QProxyStyle
{
public:
    explicit ThumbLengthStyle(int length) : m_length(length) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_SliderLength)
            return m_length;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_length;
};

} // namespace

namespace Framework {

void setThumbLength(QSlider* trackBar, int length)
{
    auto* style = new ThumbLengthStyle(length);
    style->setParent(trackBar);
    trackBar->setStyle(style);
}

} // namespace Framework
