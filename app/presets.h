#pragma once

#include "preset.h"

#include <QString>
#include <QStringList>

class QSlider;
class TDigitBar;
class TMultiColComboBox;

// The preset list's look: nine left-aligned columns (name, extension, the four video fields, the
// three audio fields) in their colours, one small font, rows of 13 pixels, 30 rows open at once.
void setUpPresetList(TMultiColComboBox& list);
// The hidden codec list: two columns, white and button face.
void setUpCodecList(TMultiColComboBox& list);

// The header row, then every preset line whole; each row's own text is its name. Nothing is
// chosen afterwards.
void fillPresetList(TMultiColComboBox& list, const QStringList& presetLines);
// "LIBXVID" at index 0, "LIBX264" at index 1.
void fillCodecList(TMultiColComboBox& list);

// The controls a preset sets.
struct TPresetControls
{
    TMultiColComboBox* presets = nullptr; // C2_00
    TMultiColComboBox* codecs = nullptr;  // C2_04
    QSlider* sampleRateBar = nullptr;     // TrackBar1: 0 is 48000 Hz, 1 is 44100 Hz, 2 is 24000 Hz
    QSlider* sizeBar = nullptr;           // TrackBar2: the six picture sizes
    TDigitBar* frameRateBar = nullptr;    // DigitBar1
    TDigitBar* videoBitRateBar = nullptr; // DigitBar2
    TDigitBar* audioBitRateBar = nullptr; // DigitBar3
};

// Applies the chosen preset (the first one when the header row or nothing is chosen): picture
// size, codec, frame rate, video bit rate, sample rate and audio bit rate, in that order. A field
// that does not give a whole number raises the conversion error there: what was set before it
// stays set, and the list keeps reading that field (its closed box shows it) until a preset is
// next applied in full.
void applyPreset(const TPresetControls& controls);

// The preset of the list's chosen row; an empty one when no row is chosen.
TPreset chosenPreset(const TMultiColComboBox& list);

// The row to choose for a preset remembered by its name (field 0) and by its row: the row when
// it still holds that name (names may repeat), else the first preset of that name, else the row
// (an empty name, or a preset renamed or removed since). Names compare without surrounding blanks.
int presetRowByName(const TMultiColComboBox& list, const QString& name, int row);
