/*
 * Lists the mounted drives in a combo box: Update() refills the items, each storing its root path
 * as data that RootPath() reads back.
 */
#include "drive_combo_box.h"

#include "drives.h"

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent) {}

void TDriveComboBox::Update()
{
    clear();
    const auto drives = Platform::mountedDrives();
    for (const Platform::Drive& drive : drives)
        addItem(drive.name.isEmpty() ? drive.rootPath : drive.rootPath + QLatin1Char(' ') + drive.name, drive.rootPath);
}

QString TDriveComboBox::RootPath(int index) const
{
    return itemData(index).toString();
}
