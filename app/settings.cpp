#include "settings.h"

#include "browse_edit.h"
#include "digit_bar.h"
#include "files.h"
#include "ini_file.h"
#include "main_window_geometry.h"
#include "multi_col_combo.h"
#include "paths.h"
#include "presets.h"
#include "spin_edit.h"
#include "work_files.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>
#include <QStandardPaths>

namespace {

// A key of "Tolvane.ini". Reading and writing both name the keys below, so a key cannot be
// spelt one way when it is written and another when it is read back.
struct SettingsKey
{
    QString section;
    QString name;
};

const QString kWindowSection = QStringLiteral("SET");
const QString kValuesSection = QStringLiteral("SET1");
const QString kOutputSection = QStringLiteral("SET2");

const SettingsKey kWindowLeft{kWindowSection, QStringLiteral("M_LEFT")};
const SettingsKey kWindowTop{kWindowSection, QStringLiteral("M_TOP")};
const SettingsKey kPreset{kValuesSection, QStringLiteral("C0")};
// The preset's name beside its row: a line added to the preset file above it moves the row, not
// the name. Settings files without it (older ones, those written on Windows) go by C0 alone.
const SettingsKey kPresetName{kValuesSection, QStringLiteral("C0Name")};
const SettingsKey kFrameRate{kValuesSection, QStringLiteral("C1")};
const SettingsKey kVideoBitRate{kValuesSection, QStringLiteral("C2")};
const SettingsKey kSampleRate{kValuesSection, QStringLiteral("C3")};
const SettingsKey kAudioBitRate{kValuesSection, QStringLiteral("C4")};
const SettingsKey kPictureSize{kValuesSection, QStringLiteral("C5")};
// Kept by its name's bytes; a name that text cannot carry has its bytes in "C11Bytes" beside it.
const SettingsKey kSaveFolder{kOutputSection, QStringLiteral("C11")};
const SettingsKey kTwoPass{kOutputSection, QStringLiteral("C12")};
const SettingsKey kThumbnail{kOutputSection, QStringLiteral("C13")};
const SettingsKey kThumbnailSecond{kOutputSection, QStringLiteral("C14")};

int readInteger(const TIniFile& ini, const SettingsKey& key, int fallback)
{
    return ini.ReadInteger(key.section, key.name, fallback);
}

void writeInteger(TIniBatch& batch, const SettingsKey& key, int value)
{
    batch.WriteInteger(key.section, key.name, value);
}

// A check box is stored as 1 or 0.
int storedFlag(const QCheckBox* box)
{
    return box->isChecked() ? 1 : 0;
}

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
    const int left = readInteger(ini, kWindowLeft, window.x());
    const int top = readInteger(ini, kWindowTop, window.y());
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    window.move(reachableWindowPosition(QPoint(left, top), window.width(), screens));

    const int storedRow = readInteger(ini, kPreset, c.presets->ItemIndex());
    c.presets->setItemIndex(
        presetRowByName(*c.presets, ini.ReadString(kPresetName.section, kPresetName.name, QString()), storedRow));
    c.applyPreset();

    // Each value defaults to what the preset has just set.
    c.frameRateBar->setPosition(readInteger(ini, kFrameRate, c.frameRateBar->Position()));
    c.videoBitRateBar->setPosition(readInteger(ini, kVideoBitRate, c.videoBitRateBar->Position()));
    c.sampleRateBar->setValue(readInteger(ini, kSampleRate, c.sampleRateBar->value()));
    c.audioBitRateBar->setPosition(readInteger(ini, kAudioBitRate, c.audioBitRateBar->Position()));
    c.sizeBar->setValue(readInteger(ini, kPictureSize, c.sizeBar->value()));

    c.saveFolder->setText(ini.ReadPath(kSaveFolder.section, kSaveFolder.name, c.saveFolder->Text()));
    if (c.saveFolder->Text().isEmpty())
        c.saveFolder->setText(c.defaultSaveFolder);

    c.twoPass->setChecked(readInteger(ini, kTwoPass, storedFlag(c.twoPass)) != 0);
    c.thumbnail->setChecked(readInteger(ini, kThumbnail, storedFlag(c.thumbnail)) != 0);
    c.thumbnailClicked();
    c.thumbnailSecond->setValue(readInteger(ini, kThumbnailSecond, c.thumbnailSecond->Value()));
}

void writeSettings(const TIniFile& ini, const TSettingsControls& c)
{
    // The user's configuration folder may not exist yet; the program's own folder always does.
    Platform::createFolders(Platform::applicationDirectoryOf(ini.FileName()));

    // One replace of the file for all keys: two copies closing at once each write a whole set.
    TIniBatch batch(ini);
    writeInteger(batch, kWindowLeft, c.window->x());
    writeInteger(batch, kWindowTop, c.window->y());
    writeInteger(batch, kPreset, c.presets->ItemIndex());
    batch.WriteString(kPresetName.section, kPresetName.name, chosenPreset(*c.presets).Name.trimmed());
    writeInteger(batch, kFrameRate, c.frameRateBar->Position());
    writeInteger(batch, kVideoBitRate, c.videoBitRateBar->Position());
    writeInteger(batch, kSampleRate, c.sampleRateBar->value());
    writeInteger(batch, kAudioBitRate, c.audioBitRateBar->Position());
    writeInteger(batch, kPictureSize, c.sizeBar->value());
    // A folder still being typed is stored as it would be used: without a trailing separator.
    batch.WritePath(kSaveFolder.section, kSaveFolder.name, Platform::excludeTrailingSeparator(c.saveFolder->Text()));
    writeInteger(batch, kTwoPass, storedFlag(c.twoPass));
    writeInteger(batch, kThumbnail, storedFlag(c.thumbnail));
    writeInteger(batch, kThumbnailSecond, c.thumbnailSecond->Value());
    batch.UpdateFile();
}
