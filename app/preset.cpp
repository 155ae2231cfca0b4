/*
 * Reads one preset from a line of the preset file: the line is split into fields kept as text, and
 * the numbers the controls need are read from that text when asked for, as the digits before a
 * unit such as "fps" or "kbps"; sizes and sample rates become positions.
 */
#include "preset.h"

#include "conversions.h"
#include "encoder_tables.h"
#include "field_rule.h"

namespace {

int numberBefore(const QString& field, const char* unit)
{
    return Framework::StrToInt(textBeforeUnit(field, QLatin1String(unit)));
}

} // namespace

QString textBeforeUnit(const QString& field, const QString& unit)
{
    // The first occurrence counts: "30fps" gives "30", and a field without the unit gives an empty
    // text.
    const qsizetype at = field.indexOf(unit);
    return at < 0 ? QString() : field.left(at);
}

TPreset TPreset::fromLine(const QString& line)
{
    const QStringList fields = SplitFields(line);
    // QStringList::value gives an empty string past the end, so a line with too few fields leaves
    // the later members empty instead of failing.
    const auto at = [&](Field number) { return fields.value(number); };
    TPreset preset;
    preset.Name = at(fdName);
    preset.Extension = at(fdExtension);
    preset.Size = at(fdSize);
    preset.VideoCodec = at(fdVideoCodec);
    preset.FrameRate = at(fdFrameRate);
    preset.VideoBitRate = at(fdVideoBitRate);
    preset.AudioCodec = at(fdAudioCodec);
    preset.SampleRate = at(fdSampleRate);
    preset.AudioBitRate = at(fdAudioBitRate);
    return preset;
}

int TPreset::sizePosition() const
{
    return pictureSizePosition(Size);
}

int TPreset::frameRate() const
{
    return numberBefore(FrameRate, "fps");
}

int TPreset::videoBitRate() const
{
    return numberBefore(VideoBitRate, "kbps");
}

int TPreset::sampleRatePosition() const
{
    // The leading :: calls the free function of that name, not this member; "44100Hz" is read as
    // 44100 before it becomes a position.
    return ::sampleRatePosition(numberBefore(SampleRate, "Hz"));
}

int TPreset::audioBitRate() const
{
    return numberBefore(AudioBitRate, "kbps");
}
