#include "settings.h"

#include "browse_edit.h"
#include "digit_bar.h"
#include "files.h"
#include "ini_file.h"
#include "main_window_geometry.h"
#include "multi_col_combo.h"
#include "paths.h"
#include "spin_edit.h"
#include "work_files.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>

namespace {

const QString kSet = QStringLiteral("SET");
const QString kSet1 = QStringLiteral("SET1");
const QString kSet2 = QStringLiteral("SET2");

} // namespace

QString settingsFilePath(const QString& applicationDirectory)
{
    return Platform::workFilePath(applicationDirectory, Platform::userConfigFolder(), QStringLiteral("Tolvane.ini"));
}

QString chooseDefaultSaveFolder(const QString& applicationDirectory, bool programFolderInUse,
                                const QString& videosFolder, const QString& homeFolder)
{
    if (programFolderInUse)
        return applicationDirectory;
    return videosFolder.isEmpty() ? homeFolder : videosFolder;
}

QString defaultSaveFolder(const QString& applicationDirectory)
{
    return chooseDefaultSaveFolder(applicationDirectory, Platform::usesProgramFolder(applicationDirectory),
                                   QStandardPaths::writableLocation(QStandardPaths::MoviesLocation),
                                   Platform::homeFolder());
}

QPoint reachableWindowPosition(const QPoint& stored, int windowWidth, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return stored; // nothing to judge by
    // Built from 64-bit sums: a hand-edited position near the integer limits must not wrap.
    const qint64 left = stored.x();
    const qint64 top = stored.y();
    for (const QRect& screen : screens) {
        if (left < qint64(screen.right()) + 1 && left + windowWidth > screen.left() &&
            top < qint64(screen.bottom()) + 1 && top + MainWindowGeometry::kHeaderHeight > screen.top())
            return stored;
    }
    return MainWindowGeometry::kDefaultPosition;
}

void readSettings(const TIniFile& ini, const TSettingsControls& c)
{
    QWidget& window = *c.window;
    const int left = ini.ReadInteger(kSet, QStringLiteral("M_LEFT"), window.x());
    const int top = ini.ReadInteger(kSet, QStringLiteral("M_TOP"), window.y());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    window.move(reachableWindowPosition(QPoint(left, top), window.width(), screens));

    c.presets->setItemIndex(ini.ReadInteger(kSet1, QStringLiteral("C0"), c.presets->ItemIndex()));
    c.applyPreset();

    // Each value defaults to what the preset has just set.
    c.frameRateBar->setPosition(ini.ReadInteger(kSet1, QStringLiteral("C1"), c.frameRateBar->Position()));
    c.videoBitRateBar->setPosition(ini.ReadInteger(kSet1, QStringLiteral("C2"), c.videoBitRateBar->Position()));
    c.sampleRateBar->setValue(ini.ReadInteger(kSet1, QStringLiteral("C3"), c.sampleRateBar->value()));
    c.audioBitRateBar->setPosition(ini.ReadInteger(kSet1, QStringLiteral("C4"), c.audioBitRateBar->Position()));
    c.sizeBar->setValue(ini.ReadInteger(kSet1, QStringLiteral("C5"), c.sizeBar->value()));

    c.saveFolder->setText(ini.ReadPath(kSet2, QStringLiteral("C11"), c.saveFolder->Text()));
    if (c.saveFolder->Text().isEmpty())
        c.saveFolder->setText(c.defaultSaveFolder);

    c.twoPass->setChecked(ini.ReadInteger(kSet2, QStringLiteral("C12"), c.twoPass->isChecked() ? 1 : 0) != 0);
    c.thumbnail->setChecked(ini.ReadInteger(kSet2, QStringLiteral("C13"), c.thumbnail->isChecked() ? 1 : 0) != 0);
    c.thumbnailClicked();
    c.thumbnailSecond->setValue(ini.ReadInteger(kSet2, QStringLiteral("C14"), c.thumbnailSecond->Value()));
}

void writeSettings(TIniFile& ini, const TSettingsControls& c)
{
    // The user's configuration folder may not exist yet; the program's own folder always does.
    Platform::createFolders(Platform::applicationDirectoryOf(ini.FileName()));

    ini.WriteInteger(kSet, QStringLiteral("M_LEFT"), c.window->x());
    ini.WriteInteger(kSet, QStringLiteral("M_TOP"), c.window->y());
    ini.WriteInteger(kSet1, QStringLiteral("C0"), c.presets->ItemIndex());
    ini.WriteInteger(kSet1, QStringLiteral("C1"), c.frameRateBar->Position());
    ini.WriteInteger(kSet1, QStringLiteral("C2"), c.videoBitRateBar->Position());
    ini.WriteInteger(kSet1, QStringLiteral("C3"), c.sampleRateBar->value());
    ini.WriteInteger(kSet1, QStringLiteral("C4"), c.audioBitRateBar->Position());
    ini.WriteInteger(kSet1, QStringLiteral("C5"), c.sizeBar->value());
    ini.WritePath(kSet2, QStringLiteral("C11"), c.saveFolder->Text());
    ini.WriteInteger(kSet2, QStringLiteral("C12"), c.twoPass->isChecked() ? 1 : 0);
    ini.WriteInteger(kSet2, QStringLiteral("C13"), c.thumbnail->isChecked() ? 1 : 0);
    ini.WriteInteger(kSet2, QStringLiteral("C14"), c.thumbnailSecond->Value());
}
