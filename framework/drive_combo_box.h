#pragma once

#include <QComboBox>

// A list of the drives a user can put files on, one item per mounted file system: its mount
// point, a blank and its name. The items are read anew by Update(), as media come and go.
class TDriveComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    void Update();
    // The mount point of an item.
    QString RootPath(int index) const;
};
