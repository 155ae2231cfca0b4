#include "presets.h"

#include "colors.h"
#include "conversions.h"
#include "digit_bar.h"
#include "encoder_tables.h"
#include "fonts.h"
#include "multi_col_combo.h"
#include "preset_file.h"

#include <QSlider>

#include <initializer_list>

namespace {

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

void setColumns(TMultiColComboBox& list, std::initializer_list<ColumnLook> looks)
{
    const QFont font = Framework::pixelFont(QString::fromUtf8("ＭＳ Ｐゴシック"), 11);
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
    list.setTargetColumn(0);
    list.CBAddString(presetHeaderRow());
    for (const QString& line : presetLines)
        list.CBAddString(line);
    list.setItemIndex(-1);
}

void fillCodecList(TMultiColComboBox& list)
{
    list.CBAddString(QStringLiteral("LIBXVID"));
    list.CBAddString(QStringLiteral("LIBX264"));
}

QString textBeforeUnit(const QString& field, const QString& unit)
{
    const qsizetype at = field.indexOf(unit);
    return at < 0 ? QString() : field.left(at);
}

void applyPreset(const TPresetControls& controls)
{
    TMultiColComboBox& presets = *controls.presets;
    if (presets.ItemIndex() < 1)
        presets.setItemIndex(1);
    // A field is read with the list pointed at it; a failing conversion leaves it pointed there.
    const auto field = [&](int number) {
        presets.setTargetColumn(number);
        return presets.GetSelectedText();
    };

    const int sizePosition = pictureSizePosition(field(2));
    if (sizePosition >= 0)
        controls.sizeBar->setValue(sizePosition);

    const QString codec = field(3);
    TMultiColComboBox& codecs = *controls.codecs;
    codecs.setItemIndex(0);
    if (!codec.isEmpty()) {
        for (int index = 0; index < codecs.count(); ++index) {
            if (codecs.Items().at(index).contains(codec, Qt::CaseSensitive)) {
                codecs.setItemIndex(index);
                break;
            }
        }
    }

    controls.frameRateBar->setPosition(Framework::StrToInt(textBeforeUnit(field(4), QStringLiteral("fps"))));
    controls.videoBitRateBar->setPosition(Framework::StrToInt(textBeforeUnit(field(5), QStringLiteral("kbps"))));
    const int position = sampleRatePosition(Framework::StrToInt(textBeforeUnit(field(7), QStringLiteral("Hz"))));
    if (position >= 0)
        controls.sampleRateBar->setValue(position);
    controls.audioBitRateBar->setPosition(Framework::StrToInt(textBeforeUnit(field(8), QStringLiteral("kbps"))));

    presets.setTargetColumn(0);
}
