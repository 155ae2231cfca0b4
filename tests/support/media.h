#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// Work with the real encoder in tests: making clips and reading back what a file holds.

// The real encoder as the program finds it on the search path; empty when it is not installed.
QString encoder();

// Runs a program to its end with no input; empty when it succeeded, else what went wrong.
QString runToEnd(const QString& program, const QStringList& arguments, QByteArray* output = nullptr);

// Runs a program to its end as this program runs the encoder: a child of its own, each argument
// by the exact bytes it stands for, in workingDirectory when one is given. Empty when it
// succeeded, else what went wrong.
QString runAsChild(const QString& program, const QStringList& arguments, const QString& workingDirectory = QString());

// Writes a clip of the test pattern with a tone: 320x240, the given length and rates.
QString makeTestClip(const QString& path, int seconds, int frameRate = 30, int sampleRate = 44100);

// What ffprobe reads back from a file: the container and the first video and audio streams.
struct ProbedMedia
{
    QString error;
    QJsonObject format;
    QJsonObject video;
    QJsonObject audio;

    QString size() const; // "WxH" of the video
};
ProbedMedia probeMedia(const QString& path);
