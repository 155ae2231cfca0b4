/*
 * Runs the real ffmpeg and ffprobe for media tests. makeTestClip renders a lavfi test pattern with
 * a sine tone, and probeMedia parses ffprobe's JSON into the format and the first video and audio
 * streams. runToEnd and runAsChild run a program to its end and return an empty string on success,
 * or a message naming the program with the last 600 characters of its standard error. runToEnd
 * waits through QProcess; runAsChild goes through Platform::ChildProcess and serves the event loop
 * while waiting.
 */
#include "media.h"

#include "child_process.h"
#include "child_wait.h"
#include "programs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

QString encoder()
{
    return Platform::findProgram(Platform::encoderProgramName(), QString());
}

QString runToEnd(const QString& program, const QStringList& arguments, QByteArray* output)
{
    QProcess process;
    // Input comes from the null device, so the child never waits on standard input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    // Waits up to 180000 ms; a hung child is killed and waited for before the message is returned.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return program + QStringLiteral(" did not finish");
    }
    if (output)
        *output = process.readAllStandardOutput();
    // A crash and a non-zero exit code both count as failure.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError()).right(600);
    return QString();
}

QString runAsChild(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    Platform::ChildProcess child;
    QByteArray errors;
    // Only standard error is captured, so every output chunk is error text.
    QObject::connect(&child, &Platform::ChildProcess::output, &child,
                     [&errors](const QByteArray& bytes) { errors += bytes; });
    if (!child.start(program, arguments, workingDirectory, Platform::ChildProcess::Capture::StandardError))
        return program + QStringLiteral(" could not be started");
    if (!waitForEnd(child, 180000))
        return program + QStringLiteral(" did not finish"); // killed with its object
    if (!child.exitStatus().succeeded())
        return program + QStringLiteral(": ") + QString::fromLocal8Bit(errors).right(600);
    return QString();
}

QString makeTestClip(const QString& path, int seconds, int frameRate, int sampleRate)
{
    // Makes 320x240 mpeg4 video and 16-bit PCM audio, cut to the given seconds by -t; -y
    // overwrites any file already at path.
    return runToEnd(QStringLiteral("ffmpeg"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                     QStringLiteral("-i"), QStringLiteral("testsrc=size=320x240:rate=%1").arg(frameRate),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=%1").arg(sampleRate), QStringLiteral("-t"),
                     QString::number(seconds), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-c:a"),
                     QStringLiteral("pcm_s16le"), QStringLiteral("-y"), path});
}

QString ProbedMedia::size() const
{
    // A missing width or height reads as 0, so media without a video stream gives "0x0".
    return QStringLiteral("%1x%2")
        .arg(video.value(QStringLiteral("width")).toInt())
        .arg(video.value(QStringLiteral("height")).toInt());
}

ProbedMedia probeMedia(const QString& path)
{
    ProbedMedia media;
    QByteArray json;
    media.error =
        runToEnd(QStringLiteral("ffprobe"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-of"), QStringLiteral("json"),
                  QStringLiteral("-show_format"), QStringLiteral("-show_streams"), path},
                 &json);
    // When ffprobe fails, json may be empty or invalid; fromJson then yields an empty object, so
    // every field stays empty and only error says why.
    const QJsonObject probed = QJsonDocument::fromJson(json).object();
    media.format = probed.value(QStringLiteral("format")).toObject();
    for (const QJsonValue stream : probed.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject object = stream.toObject();
        const QString type = object.value(QStringLiteral("codec_type")).toString();
        // Only the first stream of each type is kept; later ones are ignored.
        if (type == QStringLiteral("video") && media.video.isEmpty())
            media.video = object;
        else if (type == QStringLiteral("audio") && media.audio.isEmpty())
            media.audio = object;
    }
    return media;
}
