#pragma once

#include "preset.h"

#include <QString>
#include <QStringList>

// Everything one run needs, taken from the main window at the press of a start button (or made
// by hand), so that nothing in the run reads a control.
struct TConversionJob
{
    QStringList InputFiles; // the rows of the input list, in list order
    QString SaveFolder;     // as the folder edit shows it
    TPreset Preset;         // the chosen preset: extension and audio codec
    QString VideoCodec;     // the codec list's text, e.g. "LIBX264"
    int FrameRate = 30;
    int VideoBitRate = 2048;
    int AudioBitRate = 128;
    int SizePosition = 1;       // the picture size bar's position
    int SampleRatePosition = 1; // the sample rate bar's position
    int PassCount = 1;
    bool Thumbnail = false;
    int ThumbnailSecond = 1;
    QString ApplicationDirectory; // where the encoder is looked for first
    QString StillFolder;          // where the preview still is written
};
