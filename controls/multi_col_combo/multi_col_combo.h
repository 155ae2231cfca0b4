#pragma once

#include "colors.h"

#include <QComboBox>
#include <QStringList>

#include <optional>

class TCBColumns;
class TComboCanvas;
class TComboLines;

// A drop-down combo box whose every item is one line of comma-separated fields. The open list
// shows the fields side by side in columns, each with its own width, colour, alignment and font;
// the closed box shows field `TargetColumn` of the selected line. A field of the selected line
// is read by setting `TargetColumn` and asking for the selected text.
class TMultiColComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool CanEdit READ CanEdit WRITE setCanEdit)
    Q_PROPERTY(int TargetColumn READ TargetColumn WRITE setTargetColumn)
    Q_PROPERTY(int Indent READ Indent WRITE setIndent)
    Q_PROPERTY(uint Color READ Color WRITE setColor)
    Q_PROPERTY(uint FontColor READ FontColor WRITE setFontColor)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE setDropDownCount)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(QStringList Items READ Items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(QString Text READ Text)
public:
    explicit TMultiColComboBox(QWidget* parent = nullptr);
    ~TMultiColComboBox() override;

    // True: an editable drop-down; false: a drop-down list without editing.
    bool CanEdit() const { return isEditable(); }
    void setCanEdit(bool on);

    TCBColumns* Columns() const { return m_columns; }
    // Copies the given columns (the receiving columns are replaced).
    void setColumns(const TCBColumns& columns);

    // 0 to 255; a number outside is taken to the nearer end. Changing it does not repaint.
    int TargetColumn() const { return m_targetColumn; }
    void setTargetColumn(int column);
    // Pixels between a column's edge and its text.
    int Indent() const { return m_indent; }
    void setIndent(int indent);
    // The box's background; columns that follow it take it over.
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    // The colour of the box's font (its face and size are the widget's font).
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    // Rows the open list shows at once.
    int DropDownCount() const { return maxVisibleItems(); }
    void setDropDownCount(int count);
    int ItemHeight() const { return m_itemHeight; }
    void setItemHeight(int height);
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }

    // The whole line of every item, in item order.
    const QStringList& Items() const;
    void setItems(const QStringList& lines);
    // The box's own text: the edit text when editable, else the selected item's own text.
    QString Text() const;

    // Item requests. The line list keeps the whole lines (of any length) while each item's own text
    // is the field numbered `TargetColumn` at the time it was added. Adding never selects an item.
    int CBAddString(const QString& line);
    // At 0..count; any other index raises the list index error and changes nothing.
    void CBInsertString(int index, const QString& line);
    // At 0..count-1; any other index raises the list index error and changes nothing.
    void CBDeleteString(int index);
    void CBResetContent();
    // The whole line of item i; nothing when there is no such item.
    std::optional<QString> CBGetLBText(int index) const;
    int CBGetItemHeight() const { return m_itemHeight; }
    // The own text the box holds for item i (empty when there is none).
    QString OwnText(int index) const;

    // The typed text of an editable box that the user changed; otherwise GetColumnText of the
    // selected item.
    QString GetSelectedText() const;
    // Field `TargetColumn` of item i's whole line; empty when there is no such item or field.
    QString GetColumnText(int index) const;

    // Width of the open list: the sum of the column widths, never narrower than the box.
    int DroppedWidth() const;

    // One owner-draw request: a row of the open list or the closed box's area.
    struct TOwnerDrawRequest
    {
        int index = -1;
        QRect rect;
        bool selected = false;
        bool focused = false;
        bool comboBoxEdit = false;
    };
    // Prepares the canvas (the box's colour and font, or the selection colours for a selected
    // row), draws the item (or only fills for index -1), then the focus rectangle.
    void CNDrawItem(QPainter& painter, const TOwnerDrawRequest& request);

    void showPopup() override;

signals:
    // The user picked an item or typed in the edit field.
    void changed();
    // The list is about to open.
    void droppedDown();

protected:
    virtual void DrawItem(TComboCanvas& canvas, int index, const QRect& rect, bool selected);
    // After the list has opened: gives it its width.
    void DropDown();
    void CMColorChanged();
    void CMFontChanged();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void insertLine(int index, const QString& line);
    void useColumnsDelegate();

    TCBColumns* m_columns;
    TComboLines* m_lines;
    int m_targetColumn = 0;
    int m_indent = 2;
    int m_itemHeight = 15;
    TColor m_color = clWindow;
    TColor m_fontColor = clWindowText;
    bool m_drawingEditArea = false;
};
