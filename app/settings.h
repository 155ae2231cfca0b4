#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QCheckBox;
class QSlider;
class QWidget;
class TDigitBar;
class TIniFile;
class TLMDBrowseEdit;
class TLMDSpinEdit;
class TMultiColComboBox;

// The values of the last use, kept in "Tolvane.ini": window position, chosen preset, the five
// values, save folder, two-pass and thumbnail options.

// The settings file: beside the program when its folder is writable, else in the user's
// configuration folder. The name is fixed, whatever the program file is called.
QString settingsFilePath(const QString& applicationDirectory);

// The save folder when none is stored. A portable program whose folder takes files keeps the
// application directory (portable: outputs beside the program). Otherwise (installed, or its folder
// read-only) outputs would have nowhere to go there: the user's videos folder serves instead
// (the run creates it), or the home folder when there is no videos folder to be had.
QString chooseDefaultSaveFolder(const QString& applicationDirectory, bool programFolderInUse,
                                const QString& videosFolder, const QString& homeFolder);
// The same for this user, for the program in that application directory.
QString defaultSaveFolder(const QString& applicationDirectory);

// The window's position as stored, unless its header (the strip a user drags it by) would lie
// wholly off every screen: a borderless window there could be neither seen nor dragged back,
// so it comes to its default position instead.
QPoint reachableWindowPosition(const QPoint& stored, int windowWidth, const QList<QRect>& screens);

// The controls that show the stored values, and the window's handlers that reading runs.
struct TSettingsControls
{
    QWidget* window = nullptr;
    TMultiColComboBox* presets = nullptr;    // C2_00
    TDigitBar* frameRateBar = nullptr;       // DigitBar1
    TDigitBar* videoBitRateBar = nullptr;    // DigitBar2
    QSlider* sampleRateBar = nullptr;        // TrackBar1
    TDigitBar* audioBitRateBar = nullptr;    // DigitBar3
    QSlider* sizeBar = nullptr;              // TrackBar2
    TLMDBrowseEdit* saveFolder = nullptr;    // C1_03
    QCheckBox* twoPass = nullptr;            // CheckBox1
    QCheckBox* thumbnail = nullptr;          // CheckBox2
    TLMDSpinEdit* thumbnailSecond = nullptr; // SpinEdit1

    std::function<void()> applyPreset;      // C2_00Change
    std::function<void()> thumbnailClicked; // CheckBox2Click
    QString defaultSaveFolder;              // the save folder when none is stored
};

// Brings the stored values onto the controls, in the order that lets the chosen preset set the
// five values first and the stored ones override them. A missing key or a value that is not a
// number leaves its control as it is. An error of the preset stops the reading there.
void readSettings(const TIniFile& ini, const TSettingsControls& controls);

// Stores what the controls show, every key in one replace of the file under its lock (see
// TIniBatch), keeping whatever else the file holds. Raises the ini error when the file cannot be
// written; then nothing is written and the file stays as it was.
void writeSettings(const TIniFile& ini, const TSettingsControls& controls);
