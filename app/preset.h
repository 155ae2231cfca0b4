#pragma once

#include <QString>

// One line of the preset file as named fields. The preset list shows field k in column k, so
// the field numbers are the list's column numbers too.
struct TPreset
{
    enum Field {
        fdName,
        fdExtension,
        fdSize,
        fdVideoCodec,
        fdFrameRate,
        fdVideoBitRate,
        fdAudioCodec,
        fdSampleRate,
        fdAudioBitRate,
        FieldCount
    };

    QString Name;
    QString Extension;    // without the dot, in any letter case
    QString Size;         // "960x720"
    QString VideoCodec;   // a text contained in one entry of the codec list
    QString FrameRate;    // "30fps"
    QString VideoBitRate; // "2048kbps"
    QString AudioCodec;   // the encoder's name for it
    QString SampleRate;   // "44100Hz"
    QString AudioBitRate; // "128kbps"

    // Split by the preset list's field rule; a missing field is empty.
    static TPreset fromLine(const QString& line);

    // What choosing the preset sets. The numbers raise the conversion error for a field that
    // does not give a whole number; the positions are -1 for a size or rate the bars do not have.
    int sizePosition() const;
    int frameRate() const;
    int videoBitRate() const;
    int sampleRatePosition() const;
    int audioBitRate() const;
};

// The text in front of the first occurrence of the unit ("30fps" gives "30"); empty when the unit
// does not occur.
QString textBeforeUnit(const QString& field, const QString& unit);
