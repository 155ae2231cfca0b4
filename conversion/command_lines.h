#pragma once

#include "conversion_job.h"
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

// Changes A to Z only; every other character stays as it is.
QString lowerAscii(const QString& text);

// The extension is the part from the last "." of the file name on; a name without one gets
// the new extension appended.
QString changeFileExt(const QString& path, const QString& extension,
                      Platform::PathStyle style = Platform::nativePathStyle());

// The output of an input in the save folder: the input's file name with the extension (lower-
// cased, without its dot) in place of its own.
QString MakeOutputFile(const QString& inputFile, const QString& saveFolder, const QString& outputExtension,
                       Platform::PathStyle style = Platform::nativePathStyle());

// The picture written beside the output file.
QString ThumbnailFile(const QString& outputFile, Platform::PathStyle style = Platform::nativePathStyle());

// The encoder's arguments for one pass of a file.
EncoderCommand MakeEncoderCommand(int pass, const TEncoding& encoding, const QString& inputFile,
                                  const QString& outputFile);

// The preview still's path in the folder it is written to.
QString PreviewStillFile(const QString& folder, Platform::PathStyle style = Platform::nativePathStyle());

EncoderCommand MakePreviewCommand(const QString& inputFile, const QString& stillFolder,
                                  Platform::PathStyle style = Platform::nativePathStyle());

EncoderCommand MakeThumbnailCommand(const QString& inputFile, int thumbnailSecond, const QString& outputFile,
                                    Platform::PathStyle style = Platform::nativePathStyle());
