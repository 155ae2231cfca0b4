#pragma once

#include "paths.h"

#include <QString>
#include <QStringList>

// The commands handed to the encoder, formed anew for every pass from the run's job. Each is
// the argument vector given to the process, one argument per value, so nothing in a path or a
// preset field can split into further arguments or reach a shell.

struct EncoderCommand
{
    QStringList arguments; // what the process receives, without the program name
};

struct OutputFiles
{
    QString OutputFile;
    QString QuotedOutputFile;
};

// Everything the encoder command is made from.
struct EncoderValues
{
    QString InputFile;
    QString OutputFile;
    QString VideoCodec; // the codec list's text, e.g. "LIBX264"
    QString AudioCodec; // the chosen preset's audio codec
    int FrameRate = 30;
    int VideoBitRate = 2048;
    int AudioBitRate = 128;
    int SizePosition = 1;       // TrackBar2: 640x480, 960x720, 1440x1080, 720x480, 1280x720, 1920x1080
    int SampleRatePosition = 1; // TrackBar1: 48000, 44100, 24000
    bool TwoPass = false;
};

// Changes A to Z only; every other character stays as it is.
QString lowerAscii(const QString& text);

// The extension is the part from the last "." of the file name on; a name without one gets
// the new extension appended.
QString changeFileExt(const QString& path, const QString& extension,
                      Platform::PathStyle style = Platform::nativePathStyle());

OutputFiles MakeOutputFile(const QString& inputFile, const QString& saveFolder, const QString& outputExtension,
                           Platform::PathStyle style = Platform::nativePathStyle());

// The picture written beside the output file.
QString ThumbnailFile(const QString& outputFile, Platform::PathStyle style = Platform::nativePathStyle());

EncoderCommand MakeEncoderCommand(int pass, const EncoderValues& values);

// The preview still's path in the folder it is written to.
QString PreviewStillFile(const QString& folder, Platform::PathStyle style = Platform::nativePathStyle());

EncoderCommand MakePreviewCommand(const QString& inputFile, const QString& stillFolder,
                                  Platform::PathStyle style = Platform::nativePathStyle());

EncoderCommand MakeThumbnailCommand(const QString& inputFile, int thumbnailSecond, const QString& outputFile,
                                    Platform::PathStyle style = Platform::nativePathStyle());
