/*
 * Sets up the look of the preset list and the codec list, fills them, and turns the list's chosen
 * row into a TPreset. Row 0 of the preset list is always the header, so presets begin at row 1. A
 * remembered preset is found again by its name or its row. Applying a preset moves the list's
 * target column through the fields while it sets the bars and the codec list.
 */
#include "presets.h"

#include "cb_columns.h"
#include "colors.h"
#include "digit_bar.h"
#include "fonts.h"
#include "multi_col_combo.h"
#include "preset_file.h"

#include <QSlider>

#include <initializer_list>

namespace {

// The text colour is the same grey for every column, so each look carries only a width in pixels
// and a colour.
struct ColumnLook
{
    int width;
    TColor color;
};

constexpr TColor kNameColor = clWhite;
constexpr TColor kExtensionColor = RGB(240, 240, 240);
// The focus colours of the video and the audio digit bars.
constexpr TColor kVideoColor = RGB(255, 196, 255);
constexpr TColor kAudioColor = RGB(196, 255, 255);

// Clears the columns first, so a second call replaces the columns rather than adding to them; the
// columns are added in the order the looks are given.
void setColumns(TMultiColComboBox& list, std::initializer_list<ColumnLook> looks)
{
    const QFont font = Framework::pixelFont(Framework::gothicFace(), 11);
    TCBColumns& columns = *list.Columns();
    columns.Clear();
    for (const ColumnLook& look : looks) {
        TCBColumn* column = columns.Add();
        column->setWidth(look.width);
        column->setColor(look.color);
        column->setAlignment(TCBColumn::taLeftJustify);
        column->setFont(font);
        column->setFontColor(RGB(70, 70, 70));
    }
}

} // namespace

void setUpPresetList(TMultiColComboBox& list)
{
    list.setCanEdit(false);
    // The nine looks are in TPreset::Field order, so column k shows field k.
    setColumns(list, {{180, kNameColor},
                      {60, kExtensionColor},
                      {60, kVideoColor},
                      {70, kVideoColor},
                      {60, kVideoColor},
                      {60, kVideoColor},
                      {60, kAudioColor},
                      {60, kAudioColor},
                      {60, kAudioColor}});
    list.setIndent(1);
    list.setItemHeight(13);
    list.setDropDownCount(30);
}

void setUpCodecList(TMultiColComboBox& list)
{
    list.setCanEdit(false);
    setColumns(list, {{112, clWhite}, {160, RGB(240, 240, 240)}});
    list.setIndent(1);
    list.setItemHeight(13);
}

void fillPresetList(TMultiColComboBox& list, const QStringList& presetLines)
{
    // Column 0 is targeted so each row's text is its name; the header row is added first, which
    // puts the first preset at row 1.
    list.setTargetColumn(0);
    list.CBAddString(presetHeaderRow());
    for (const QString& line : presetLines)
        list.CBAddString(line);
    list.setItemIndex(-1);
}

void fillCodecList(TMultiColComboBox& list)
{
    // The order matters: index 0 is the codec that applyPreset falls back to.
    list.CBAddString(QStringLiteral("LIBXVID"));
    list.CBAddString(QStringLiteral("LIBX264"));
}

TPreset chosenPreset(const TMultiColComboBox& list)
{
    // With no row chosen, ItemIndex() is -1, value() gives an empty text, and the preset's fields
    // are all empty.
    return TPreset::fromLine(list.Items().value(list.ItemIndex()));
}

int presetRowByName(const TMultiColComboBox& list, const QString& name, int row)
{
    // For example, with " HD " remembered at row 3: row 3 is kept if it still reads "HD", even
    // when row 1 is also "HD"; otherwise the first "HD" row is returned; failing both, 3 is
    // returned.
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return row;
    const QStringList& lines = list.Items();
    const auto nameAt = [&lines](qsizetype index) { return TPreset::fromLine(lines.at(index)).Name.trimmed(); };
    // Row 0 is the header, never a preset.
    if (row >= 1 && row < lines.size() && nameAt(row) == wanted)
        return row;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        if (nameAt(index) == wanted)
            return int(index);
    }
    return row;
}

void applyPreset(const TPresetControls& controls)
{
    TMultiColComboBox& presets = *controls.presets;
    // Index -1 (nothing chosen) and 0 (the header) both become row 1.
    if (presets.ItemIndex() < 1)
        presets.setItemIndex(1);
    const TPreset preset = chosenPreset(presets);
    // The list shows the field being applied; a failing conversion leaves it showing that field.
    const auto applying = [&](TPreset::Field field) { presets.setTargetColumn(field); };

    applying(TPreset::fdSize);
    const int sizePosition = preset.sizePosition();
    // A -1 leaves the size bar where it was.
    if (sizePosition >= 0)
        controls.sizeBar->setValue(sizePosition);

    applying(TPreset::fdVideoCodec);
    TMultiColComboBox& codecs = *controls.codecs;
    // Index 0 stays chosen unless an entry contains the preset's text. The first match wins and
    // letter case counts, so "X264" picks "LIBX264" but "x264" keeps "LIBXVID".
    codecs.setItemIndex(0);
    if (!preset.VideoCodec.isEmpty()) {
        for (int index = 0; index < codecs.count(); ++index) {
            if (codecs.Items().at(index).contains(preset.VideoCodec, Qt::CaseSensitive)) {
                codecs.setItemIndex(index);
                break;
            }
        }
    }

    applying(TPreset::fdFrameRate);
    // The conversions can throw, so the order of these calls decides which bars have already been
    // set when one fails.
    controls.frameRateBar->setPosition(preset.frameRate());
    applying(TPreset::fdVideoBitRate);
    controls.videoBitRateBar->setPosition(preset.videoBitRate());
    applying(TPreset::fdSampleRate);
    const int position = preset.sampleRatePosition();
    if (position >= 0)
        controls.sampleRateBar->setValue(position);
    applying(TPreset::fdAudioBitRate);
    controls.audioBitRateBar->setPosition(preset.audioBitRate());

    // Reached only when no conversion threw; the list goes back to showing the name.
    presets.setTargetColumn(TPreset::fdName);
}
