/*
 * Tests the functions that build encoder command lines and output names: MakeOutputFile and
 * ThumbnailFile for Windows and Posix paths, MakeEncoderCommand for one or two passes, and
 * MakePreviewCommand and MakeThumbnailCommand for stills. Commands are compared both as argument
 * lists and as text made by commandText, which quotes the input and the output as the user guide
 * does. The table test resolves bar positions through kPictureSizes and kSampleRates. The last two
 * tests check that odd or very long values each stay one argument.
 */
#include "command_lines.h"
#include "encoder_tables.h"

#include <QtTest>

using Platform::PathStyle;
// Registers PathStyle so QTest data columns can hold it.
Q_DECLARE_METATYPE(Platform::PathStyle)

namespace {

// The values of the worked example: mp4 with aac, libx264, 30 fps, 2048k, 128k, 960x720, 44100.
TEncoding example()
{
    // Only the codecs, size, aspect and sample rate are set; the 2048k, 30 and 128k that the
    // expected commands show come from a freshly built TEncoding.
    TEncoding encoding;
    encoding.VideoCodec = QStringLiteral("libx264");
    encoding.AudioCodec = QStringLiteral("aac");
    encoding.PictureSize = QStringLiteral("960x720");
    encoding.Aspect = QStringLiteral("4:3");
    encoding.SampleRate = 44100;
    return encoding;
}

// The command as the user guide writes it: the arguments separated by blanks, the input and
// the output file in double quotes.
QString commandText(const EncoderCommand& command)
{
    // Works on a copy, so the command's own arguments stay as they were.
    QStringList words = command.arguments;
    // Quotes the word at an index only if it is in range, so an empty list is left alone.
    const auto quote = [&](qsizetype at) {
        if (at >= 0 && at < words.size())
            words[at] = QLatin1Char('"') + words[at] + QLatin1Char('"');
    };
    // The input is the word after "-i", and the output is the last word.
    quote(words.indexOf(QStringLiteral("-i")) + 1);
    quote(words.size() - 1);
    return words.join(QLatin1Char(' '));
}

// The whole command line, with the encoder's program name of that system.
QString commandLine(const EncoderCommand& command, PathStyle style)
{
    // Only the program name depends on the style; the arguments are the same.
    return (style == PathStyle::Windows ? QStringLiteral("ffmpeg.exe ") : QStringLiteral("ffmpeg ")) +
           commandText(command);
}

} // namespace

class TestCommandLines : public QObject
{
    Q_OBJECT
private slots:
    void outputFile_data();
    void outputFile();
    void workedExample_data();
    void workedExample();
    void passes_data();
    void passes();
    void sizeAndSampleRate_data();
    void sizeAndSampleRate();
    void previewAndThumbnail_data();
    void previewAndThumbnail();
    void valuesStayOneArgumentEach();
    void longTextsPassWhole();
};

// Rows show the extension put in place of the last dot of the file name only, appended when the
// name has none, and followed by a .jpg thumbnail named after the output.
void TestCommandLines::outputFile_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("thumbnail");

    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    QTest::newRow("win example") << w << "C:\\clips\\trip.avi"
                                 << "D:\\out"
                                 << "MP4"
                                 << "D:\\out\\trip.mp4"
                                 << "D:\\out\\trip.jpg";
    QTest::newRow("win no extension") << w << "C:\\v\\clip"
                                      << "D:\\out"
                                      << "mp4"
                                      << "D:\\out\\clip.mp4"
                                      << "D:\\out\\clip.jpg";
    QTest::newRow("win dot only in folder") << w << "C:\\v.2\\clip"
                                            << "D:\\out"
                                            << "mp4"
                                            << "D:\\out\\clip.mp4"
                                            << "D:\\out\\clip.jpg";
    // "Avi" comes out in lower case and replaces only the last part, so "a.b" is kept.
    QTest::newRow("win several dots") << w << "C:\\v\\a.b.avi"
                                      << "D:\\out"
                                      << "Avi"
                                      << "D:\\out\\a.b.avi"
                                      << "D:\\out\\a.b.jpg";
    // "C:trip.avi" has no separator, so the name starts after the drive colon, and a save folder
    // that is only a drive still gets a backslash.
    QTest::newRow("win drive-relative") << w << "C:trip.avi"
                                        << "D:"
                                        << "mp4"
                                        << "D:\\trip.mp4"
                                        << "D:\\trip.jpg";
    QTest::newRow("linux example") << p << "/home/u/clips/trip.avi"
                                   << "/home/u/out"
                                   << "MP4"
                                   << "/home/u/out/trip.mp4"
                                   << "/home/u/out/trip.jpg";
    QTest::newRow("linux no extension") << p << "/v/clip"
                                        << "/out"
                                        << "mp4"
                                        << "/out/clip.mp4"
                                        << "/out/clip.jpg";
    QTest::newRow("linux dot only in folder") << p << "/v.2/clip"
                                              << "/out"
                                              << "mp4"
                                              << "/out/clip.mp4"
                                              << "/out/clip.jpg";
    QTest::newRow("linux several dots") << p << "/v/a.b.avi"
                                        << "/out"
                                        << "mp4"
                                        << "/out/a.b.mp4"
                                        << "/out/a.b.jpg";
    // A name that starts with a dot counts entirely as extension, leaving nothing before the new
    // one.
    QTest::newRow("linux hidden name") << p << "/v/.clip"
                                       << "/out"
                                       << "mp4"
                                       << "/out/.mp4"
                                       << "/out/.jpg";
    // Only "/" separates in Posix style, so ":" and "\\" stay part of the name.
    QTest::newRow("linux colon and backslash are name characters") << p << "/v/a:b\\c.avi"
                                                                   << "/out"
                                                                   << "mp4"
                                                                   << "/out/a:b\\c.mp4"
                                                                   << "/out/a:b\\c.jpg";
    // Joining to the root adds no second slash.
    QTest::newRow("linux root save folder") << p << "/v/trip.avi"
                                            << "/"
                                            << "mp4"
                                            << "/trip.mp4"
                                            << "/trip.jpg";
    QTest::newRow("japanese names pass through")
        << p << QString::fromUtf8("/動画/旅行 ＡＢＣ.AVI") << QString::fromUtf8("/保存") << QString::fromUtf8("MP4")
        << QString::fromUtf8("/保存/旅行 ＡＢＣ.mp4") << QString::fromUtf8("/保存/旅行 ＡＢＣ.jpg");
    // Full-width letters keep their case, so only ASCII letters are lowered.
    QTest::newRow("only ascii letters are lowered")
        << p << "/v/a.avi"
        << "/out" << QString::fromUtf8("ＭＰ4") << QString::fromUtf8("/out/a.ＭＰ4") << "/out/a.jpg";
}

void TestCommandLines::outputFile()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(QString, extension);
    QFETCH(QString, output);
    QFETCH(QString, thumbnail);
    // The thumbnail name comes from the output file, not the input.
    const QString file = MakeOutputFile(input, folder, extension, style);
    QCOMPARE(file, output);
    QCOMPARE(ThumbnailFile(file, style), thumbnail);
}

void TestCommandLines::workedExample_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("windows") << PathStyle::Windows << "C:\\clips\\trip.avi"
                             << "D:\\out"
                             << "ffmpeg.exe -i \"C:\\clips\\trip.avi\" -y -flags bitexact -s 960x720 -aspect 4:3 "
                                "-vcodec libx264 -b 2048k -r 30 -acodec aac -ab 128k -ar 44100 \"D:\\out\\trip.mp4\"";
    QTest::newRow("linux") << PathStyle::Posix << "/home/u/clips/trip.avi"
                           << "/home/u/out"
                           << "ffmpeg -i \"/home/u/clips/trip.avi\" -y -flags bitexact -s 960x720 -aspect 4:3 "
                              "-vcodec libx264 -b 2048k -r 30 -acodec aac -ab 128k -ar 44100 \"/home/u/out/trip.mp4\"";
}

void TestCommandLines::workedExample()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    const QString output = MakeOutputFile(input, folder, QStringLiteral("MP4"), style);
    // Pass 1 of a single-pass encoding; the input and output go in exactly as given.
    const EncoderCommand command = MakeEncoderCommand(1, example(), input, output);
    QCOMPARE(commandLine(command, style), expected);
    // 22 words: input, -y, flags, size and aspect, video codec, bitrate, frame rate, audio
    // settings, and last the output.
    QCOMPARE(command.arguments,
             (QStringList{"-i",  input,     "-y",      "-flags", "bitexact", "-s",  "960x720", "-aspect",
                          "4:3", "-vcodec", "libx264", "-b",     "2048k",    "-r",  "30",      "-acodec",
                          "aac", "-ab",     "128k",    "-ar",    "44100",    output}));
}

// Two-pass adds "-pass N" after -y; pass 1 also drops the audio with -an and pass 2 does not. A
// single pass has neither.
void TestCommandLines::passes_data()
{
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<int>("pass");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("startArguments");
    QTest::newRow("single pass") << false << 1 << "-i \"/c/t.avi\" -y -flags bitexact"
                                 << QStringList{"-i", "/c/t.avi", "-y", "-flags", "bitexact"};
    QTest::newRow("two-pass, pass 1 without sound")
        << true << 1 << "-i \"/c/t.avi\" -y -pass 1 -an -flags bitexact"
        << QStringList{"-i", "/c/t.avi", "-y", "-pass", "1", "-an", "-flags", "bitexact"};
    QTest::newRow("two-pass, pass 2") << true << 2 << "-i \"/c/t.avi\" -y -pass 2 -flags bitexact"
                                      << QStringList{"-i", "/c/t.avi", "-y", "-pass", "2", "-flags", "bitexact"};
}

void TestCommandLines::passes()
{
    QFETCH(bool, twoPass);
    QFETCH(int, pass);
    QFETCH(QString, start);
    QFETCH(QStringList, startArguments);
    TEncoding encoding = example();
    encoding.PassCount = twoPass ? 2 : 1;
    const EncoderCommand command =
        MakeEncoderCommand(pass, encoding, QStringLiteral("/c/t.avi"), QStringLiteral("/o/t.mp4"));
    const QString text = commandText(command);
    QVERIFY2(text.startsWith(start + QLatin1Char(' ')), qPrintable(text));
    // The same opening is checked on the argument list, where no quotes are added.
    QCOMPARE(command.arguments.mid(0, startArguments.size()), startArguments);
    // Every pass keeps the audio fragments and names the same output.
    QVERIFY(text.endsWith(QStringLiteral(" -acodec aac -ab 128k -ar 44100 \"/o/t.mp4\"")));
}

// size is a position in kPictureSizes (0 to 5) and rate one in kSampleRates (0 to 2); 720x480 at
// position 3 is the first 16:9 size. Blanks around each fragment keep it from matching part of a
// longer word.
void TestCommandLines::sizeAndSampleRate_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("640x480") << 0 << 0 << " -s 640x480 -aspect 4:3 ";
    QTest::newRow("960x720") << 1 << 0 << " -s 960x720 -aspect 4:3 ";
    QTest::newRow("1440x1080") << 2 << 0 << " -s 1440x1080 -aspect 4:3 ";
    QTest::newRow("720x480 is wide") << 3 << 0 << " -s 720x480 -aspect 16:9 ";
    QTest::newRow("1280x720") << 4 << 0 << " -s 1280x720 -aspect 16:9 ";
    QTest::newRow("1920x1080") << 5 << 0 << " -s 1920x1080 -aspect 16:9 ";
    // Position 0 of the sample rates is 48000.
    QTest::newRow("48000") << 1 << 0 << " -ar 48000 ";
    QTest::newRow("44100") << 1 << 1 << " -ar 44100 ";
    QTest::newRow("24000") << 1 << 2 << " -ar 24000 ";
}

void TestCommandLines::sizeAndSampleRate()
{
    QFETCH(int, size);
    QFETCH(int, rate);
    QFETCH(QString, fragment);
    // The bars' positions through the tables the window resolves them with.
    TEncoding encoding = example();
    // Size and aspect are taken together from one table entry, so they cannot disagree.
    const PictureSize& picture = entryAt(kPictureSizes, size);
    encoding.PictureSize = QLatin1String(picture.size);
    encoding.Aspect = QLatin1String(picture.aspect);
    encoding.SampleRate = entryAt(kSampleRates, rate);
    const QString text =
        commandText(MakeEncoderCommand(1, encoding, QStringLiteral("/c/t.avi"), QStringLiteral("/o/t.mp4")));
    QVERIFY2(text.contains(fragment), qPrintable(text));
}

// Previews go to _thumb.jpg in the program folder at second 5 in 80x60; thumbnails go beside the
// output as .jpg at the given second in 160x120.
void TestCommandLines::previewAndThumbnail_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("thumbnail");
    QTest::newRow("windows") << PathStyle::Windows << "C:\\clips\\trip.avi"
                             << "C:\\Kavetta"
                             << "D:\\out\\trip.mp4"
                             << "-i \"C:\\clips\\trip.avi\" -f image2 -ss 5 -vframes 1 -s 80x60 -an "
                                "\"C:\\Kavetta\\_thumb.jpg\""
                             << "-i \"C:\\clips\\trip.avi\" -f image2 -ss 99 -vframes 1 -s 160x120 -an "
                                "\"D:\\out\\trip.jpg\"";
    // A program folder that already ends in a backslash gets no second one.
    QTest::newRow("windows root program folder")
        << PathStyle::Windows << "C:\\a.avi"
        << "C:\\"
        << "D:\\a.mp4"
        << "-i \"C:\\a.avi\" -f image2 -ss 5 -vframes 1 -s 80x60 -an \"C:\\_thumb.jpg\""
        << "-i \"C:\\a.avi\" -f image2 -ss 99 -vframes 1 -s 160x120 -an \"D:\\a.jpg\"";
    QTest::newRow("linux") << PathStyle::Posix << "/home/u/clips/trip.avi"
                           << "/opt/kavetta"
                           << "/home/u/out/trip.mp4"
                           << "-i \"/home/u/clips/trip.avi\" -f image2 -ss 5 -vframes 1 -s 80x60 -an "
                              "\"/opt/kavetta/_thumb.jpg\""
                           << "-i \"/home/u/clips/trip.avi\" -f image2 -ss 99 -vframes 1 -s 160x120 -an "
                              "\"/home/u/out/trip.jpg\"";
}

void TestCommandLines::previewAndThumbnail()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, input);
    QFETCH(QString, directory);
    QFETCH(QString, output);
    QFETCH(QString, preview);
    QFETCH(QString, thumbnail);
    // A typed second that was never confirmed goes in as typed.
    QCOMPARE(commandText(MakePreviewCommand(input, directory, style)), preview);
    QCOMPARE(commandText(MakeThumbnailCommand(input, 99, output, style)), thumbnail);
    QCOMPARE(MakePreviewCommand(input, directory, style).arguments.last(), PreviewStillFile(directory, style));
    // Neither still command includes -y, unlike the encoder command.
    QVERIFY(!preview.contains(QStringLiteral("-y")) && !thumbnail.contains(QStringLiteral("-y")));
    QCOMPARE(MakeThumbnailCommand(input, 99, output, style).arguments.last(), ThumbnailFile(output, style));
}

// Blanks, quotes and shell characters in paths and preset fields stay inside their argument.
void TestCommandLines::valuesStayOneArgumentEach()
{
    // Shell characters are plain text here; since arguments are compared as list items, nothing in
    // them is expanded or split.
    const QString input = QStringLiteral("/home/u/my \"best\" clip $(rm -rf ~); `id`.avi");
    const QString output = QStringLiteral("/out/my \"best\" clip $(rm -rf ~); `id`.mp4");
    TEncoding encoding = example();
    encoding.VideoCodec = QString(); // nothing chosen
    encoding.AudioCodec = QStringLiteral("aac -f null");
    const EncoderCommand command = MakeEncoderCommand(1, encoding, input, output);
    // Still 22 arguments: the empty codec keeps its place and "aac -f null" is not split into
    // words.
    QCOMPARE(command.arguments.size(), 22);
    QCOMPARE(command.arguments.at(1), input);
    QCOMPARE(command.arguments.last(), output);
    const qsizetype codec = command.arguments.indexOf(QStringLiteral("-vcodec"));
    QCOMPARE(command.arguments.at(codec + 1), QString());
    QCOMPARE(command.arguments.at(command.arguments.indexOf(QStringLiteral("-acodec")) + 1),
             QStringLiteral("aac -f null"));
    // The text reads as the command would: the keyword stands with nothing after it.
    QVERIFY(commandText(command).contains(QStringLiteral(" -vcodec  -b 2048k ")));
}

void TestCommandLines::longTextsPassWhole()
{
    // A 10000-character folder name, used in both input and output, makes the command line over
    // 20000 characters long.
    const QString folder = QStringLiteral("/x/") + QString(10000, QLatin1Char('d'));
    const QString input = folder + QStringLiteral("/clip.avi");
    // No style is passed, so MakeOutputFile's default style applies.
    const QString output = MakeOutputFile(input, folder, QStringLiteral("mp4"));
    const EncoderCommand command = MakeEncoderCommand(1, example(), input, output);
    QVERIFY(commandLine(command, PathStyle::Posix).size() > 20000);
    QCOMPARE(command.arguments.first(), QStringLiteral("-i"));
    QCOMPARE(command.arguments.at(1), input);
    QCOMPARE(command.arguments.last(), output);
    // The whole long output stays one quoted word at the end of the text.
    QVERIFY(commandText(command).endsWith(QLatin1Char('"') + output + QLatin1Char('"')));
}

QTEST_GUILESS_MAIN(TestCommandLines)
#include "test_command_lines.moc"
