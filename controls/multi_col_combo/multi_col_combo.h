#pragma once

#include <QComboBox>

// A combo box whose rows are comma-separated lines. This first form lists each line whole;
// the column drawing comes with the preset list.
class TMultiColComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool CanEdit READ CanEdit WRITE setCanEdit)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
public:
    explicit TMultiColComboBox(QWidget* parent = nullptr);

    bool CanEdit() const { return isEditable(); }
    void setCanEdit(bool on) { setEditable(on); }
    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }

    void addLine(const QString& line) { addItem(line); }
};
