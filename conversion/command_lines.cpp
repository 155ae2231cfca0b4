/*
 * Builds the encoder's argument lists and the file paths they name. MakeOutputFile and
 * ThumbnailFile derive paths with changeFileExt. Each Make...Command feeds its keywords, values
 * and paths in order through CommandBuilder, which only appends strings, so every value stays one
 * list entry. The input follows "-i" at the front, and the target path comes last.
 */
#include "command_lines.h"

namespace {

// A keyword and its value are one fragment of the command; a path is one argument, however
// it is spelled.
class CommandBuilder
{
public:
    void add(const char* keyword) { m_command.arguments << QLatin1String(keyword); }
    void add(const char* keyword, const QString& value) { m_command.arguments << QLatin1String(keyword) << value; }
    void addPath(const QString& path) { m_command.arguments << path; }
    EncoderCommand result() const { return m_command; }

private:
    EncoderCommand m_command;
};

} // namespace

QString lowerAscii(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return result;
}

QString changeFileExt(const QString& path, const QString& extension, Platform::PathStyle style)
{
    // The extension's length is cut from the end and the new one appended: "a/Clip.AVI" with
    // ".mp4" becomes "a/Clip.mp4"; with no extension nothing is cut.
    return path.chopped(Platform::extractFileExt(path, style).size()) + extension;
}

QString MakeOutputFile(const QString& inputFile, const QString& saveFolder, const QString& outputExtension,
                       Platform::PathStyle style)
{
    // Only the new extension is lower-cased, and the file name keeps its case: "Clip.AVI" with
    // "MP4" gives "Clip.mp4", joined to the save folder in the given style.
    const QString renamed = changeFileExt(inputFile, QLatin1Char('.') + lowerAscii(outputExtension), style);
    return Platform::joinPath(saveFolder, Platform::extractFileName(renamed, style), style);
}

QString ThumbnailFile(const QString& outputFile, Platform::PathStyle style)
{
    return changeFileExt(outputFile, QStringLiteral(".jpg"), style);
}

EncoderCommand MakeEncoderCommand(int pass, const TEncoding& encoding, const QString& inputFile,
                                  const QString& outputFile)
{
    CommandBuilder command;
    command.add("-i");
    command.addPath(inputFile);
    command.add("-y");
    // Only a PassCount of exactly 2 adds pass options, and any other value encodes as a single
    // pass. Pass 1 also drops audio with "-an".
    if (encoding.PassCount == 2) {
        command.add("-pass", QString::number(pass));
        if (pass == 1)
            command.add("-an");
    }
    command.add("-flags", QStringLiteral("bitexact"));
    command.add("-s", encoding.PictureSize);
    command.add("-aspect", encoding.Aspect);
    command.add("-vcodec", encoding.VideoCodec);
    // Rates in kbit/s get a "k" suffix: 2048 becomes "2048k".
    command.add("-b", QString::number(encoding.VideoBitRate) + QLatin1Char('k'));
    command.add("-r", QString::number(encoding.FrameRate));
    command.add("-acodec", encoding.AudioCodec);
    command.add("-ab", QString::number(encoding.AudioBitRate) + QLatin1Char('k'));
    command.add("-ar", QString::number(encoding.SampleRate));
    command.addPath(outputFile);
    return command.result();
}

QString PreviewStillFile(const QString& folder, Platform::PathStyle style)
{
    return Platform::joinPath(folder, QStringLiteral("_thumb.jpg"), style);
}

EncoderCommand MakePreviewCommand(const QString& inputFile, const QString& stillFolder, Platform::PathStyle style)
{
    CommandBuilder command;
    command.add("-i");
    command.addPath(inputFile);
    // Takes a single 80x60 frame 5 seconds into the input, with no audio. Unlike the encoder
    // command, it carries no "-y".
    command.add("-f", QStringLiteral("image2"));
    command.add("-ss", QStringLiteral("5"));
    command.add("-vframes", QStringLiteral("1"));
    command.add("-s", QStringLiteral("80x60"));
    command.add("-an");
    command.addPath(PreviewStillFile(stillFolder, style));
    return command.result();
}

EncoderCommand MakeThumbnailCommand(const QString& inputFile, int thumbnailSecond, const QString& outputFile,
                                    Platform::PathStyle style)
{
    CommandBuilder command;
    command.add("-i");
    command.addPath(inputFile);
    command.add("-f", QStringLiteral("image2"));
    command.add("-ss", QString::number(thumbnailSecond));
    command.add("-vframes", QStringLiteral("1"));
    command.add("-s", QStringLiteral("160x120"));
    command.add("-an");
    // Written as the output's name with ".jpg", so "out/Clip.mp4" gives "out/Clip.jpg".
    command.addPath(ThumbnailFile(outputFile, style));
    return command.result();
}
