#pragma once

#include <QString>
#include <QStringList>

// How every file of a run is encoded, in the values the encoder is given: the texts as they go
// on its command line, the picture size and the sample rate as sizes and hertz, not as places on
// a bar. Whoever builds a job resolves them once.
struct TEncoding
{
    QString Extension = QStringLiteral("mp4");       // the outputs' extension, without the dot
    QString VideoCodec = QStringLiteral("libx264");  // as ffmpeg names it
    QString AudioCodec = QStringLiteral("aac");      // as ffmpeg names it
    QString PictureSize = QStringLiteral("960x720"); // "-s"
    QString Aspect = QStringLiteral("4:3");          // "-aspect"
    int SampleRate = 44100;                          // hertz
    int FrameRate = 30;
    int VideoBitRate = 2048; // kbit/s
    int AudioBitRate = 128;  // kbit/s
    int PassCount = 1;       // 2 for two-pass encoding
};

// Everything one run needs, taken from the main window at the press of a start button (or made
// by hand), so that nothing in the run reads a control.
struct TConversionJob
{
    QStringList InputFiles; // the rows of the input list, in list order
    QString SaveFolder;     // an absolute folder
    TEncoding Encoding;
    bool Thumbnail = false;
    int ThumbnailSecond = 1;
    QString ApplicationDirectory; // where the encoder is looked for first
    QString StillFolder;          // where the preview still is written
};
