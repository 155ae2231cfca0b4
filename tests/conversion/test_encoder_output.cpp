#include "encoder_output.h"

#include "file_names.h"

#include <QFile>
#include <QtTest>

#include <cmath>

// The lines and streams below are what ffmpeg 5.1 wrote to its standard error. The files in
// encoder_stderr/ were taken with the program's own kind of command line
// (ffmpeg -i clip.mp4 -y -flags bitexact -s 320x240 -aspect 4:3 -vcodec mpeg4 -b 768k -r 30
// -acodec aac -ab 128k -ar 48000 out.mp4) on a 4-second clip, and varied per case:
//   one_pass, first_pass / second_pass (-pass 1 -an / -pass 2, libx264), lavfi_x264 (a lavfi
//   input), audio_only (-vn), negative_time (-itsoffset -3, to a null output),
//   damaged_input (the clip's first 20 kB), shift_jis_name (the same, named in Shift-JIS),
//   read_only_folder (output in a folder the user may not write), unknown_codec,
//   missing_input, full_device (output /dev/full), disk_full_at_end (a 60 kB file system),
//   second_pass_without_log (pass 2 in a folder without pass 1's log), sample_rate_refused
//   (mp2 at 7000 Hz), killed (SIGKILL while encoding), preview_past_the_end (the preview
//   command at 5 s of a 4-second clip).
// full_tmpfs is a whole run onto a full disk: a 6-second clip.avi (testsrc and a sine, mpeg4 and
// pcm_s16le) converted as the H.264 presets do (ffmpeg -i clip.avi -y -flags bitexact -s 640x480
// -aspect 4:3 -vcodec libx264 -b 1024k -r 30 -acodec aac -ab 128k -ar 44100 full/clip.mp4) into
// a 300 kB tmpfs.

using Kind = Platform::ExitStatus::Kind;
Q_DECLARE_METATYPE(EncoderLine)

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

double orNone(std::optional<double> value)
{
    return value ? *value : kNone;
}

bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-9;
}

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(KAVETTA_ENCODER_STDERR "/") + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture");
    return file.readAll();
}

EncoderOutput fed(const QByteArray& bytes, qsizetype chunk)
{
    EncoderOutput output;
    for (qsizetype at = 0; at < bytes.size(); at += chunk)
        output.append(bytes.mid(at, chunk));
    output.finish();
    return output;
}

} // namespace

class TestEncoderOutput : public QObject
{
    Q_OBJECT
private slots:
    void lineKinds_data();
    void lineKinds();
    void timesInLines_data();
    void timesInLines();
    void fractions_data();
    void fractions();
    void reasonsWithoutALine_data();
    void reasonsWithoutALine();
    void wholeStreams_data();
    void wholeStreams();
    void reasonAmongLines_data();
    void reasonAmongLines();
    void bytesOfAnyNameComeBack();
    void endlessLineStaysBounded();
    void headAndLastLinesStayBounded();
};

void TestEncoderOutput::lineKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<EncoderLine>("kind");
    const auto row = [](const char* name, const char* line, EncoderLine kind) {
        QTest::newRow(name) << QString::fromUtf8(line) << kind;
    };
    row("banner", "ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers", EncoderLine::Header);
    row("banner detail", "  libavutil      57. 28.100 / 57. 28.100", EncoderLine::Header);
    row("input", "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':", EncoderLine::Header);
    row("duration", "  Duration: 00:00:04.00, start: 0.000000, bitrate: 119 kb/s", EncoderLine::Header);
    row("stream",
        "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 69 kb/s (default)",
        EncoderLine::Header);
    row("metadata", "      encoder         : Lavc aac", EncoderLine::Header);
    row("the -b warning", "Please use -b:a or -b:v, -b is ambiguous", EncoderLine::Header);
    row("mapping", "Stream mapping:", EncoderLine::Header);
    row("press q", "Press [q] to stop, [?] for help", EncoderLine::Header);
    row("output", "Output #0, mp4, to 'out.mp4':", EncoderLine::Header);
    row("x264 opening",
        "[libx264 @ 0x556003a36600] using cpu capabilities: MMX2 SSE2Fast SSSE3 SSE4.2 AVX FMA3 BMI2 AVX2 AVX512",
        EncoderLine::Header);
    row("x264 profile", "[libx264 @ 0x560dd55968c0] profile High 4:4:4 Predictive, level 1.3, 4:4:4, 8-bit",
        EncoderLine::Header);
    row("progress",
        "frame=  120 fps=0.0 q=2.0 Lsize=     255kB time=00:00:04.03 bitrate= 518.2kbits/s "
        "dup=20 drop=0 speed=13.6x    ",
        EncoderLine::Progress);
    row("progress, sound only", "size=      36kB time=00:00:04.01 bitrate=  72.8kbits/s speed=11.6x    ",
        EncoderLine::Progress);
    row("size summary",
        "video:188kB audio:62kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 1.914268%",
        EncoderLine::Report);
    row("aac statistics", "[aac @ 0x5582b4189700] Qavg: 618.691", EncoderLine::Report);
    row("aac closing", "[aac @ 0x556b582c5480] 2 frames left in the queue on closing", EncoderLine::Report);
    row("x264 statistics", "[libx264 @ 0x560dd55968c0] frame I:1     Avg QP:19.18  size:  2974", EncoderLine::Report);
    row("x264 rate", "[libx264 @ 0x560dd55968c0] kb/s:40.70", EncoderLine::Report);
    // The rest of x264's statistics, 4:2:0 output with SSIM and PSNR: never a reason.
    row("x264 coded, 4:2:0",
        "[libx264 @ 0x55a725b38b00] coded y,uvDC,uvAC intra: 24.6% 78.9% 76.5% inter: 4.4% 12.8% 9.9%",
        EncoderLine::Report);
    row("x264 frame with psnr",
        "[libx264 @ 0x55c7b9423280] frame P:23    Avg QP: 7.32  size:  5880  PSNR Mean Y:58.50 U:58.21 V:58.27 "
        "Avg:58.40 Global:54.96",
        EncoderLine::Report);
    row("x264 b-frames", "[libx264 @ 0x55a725b38b00] consecutive B-frames:  0.6%  0.0%  1.7% 97.8%",
        EncoderLine::Report);
    row("x264 mb P",
        "[libx264 @ 0x55a725b38b00] mb P  I16..4:  6.4%  2.3%  2.0%  P16..4: 10.0%  2.8%  2.6%  0.0%  0.0%    "
        "skip:74.0%",
        EncoderLine::Report);
    row("x264 mb B",
        "[libx264 @ 0x55a725b38b00] mb B  I16..4:  0.3%  0.3%  0.2%  B16..8:  8.7%  1.1%  0.3%  direct: 6.6%  "
        "skip:82.6%  L0:48.8% L1:39.7% BI:11.5%",
        EncoderLine::Report);
    row("x264 ratefactor", "[libx264 @ 0x55a725b38b00] final ratefactor: 4.40", EncoderLine::Report);
    row("x264 8x8", "[libx264 @ 0x55a725b38b00] 8x8 transform intra:24.9% inter:59.6%", EncoderLine::Report);
    row("x264 direct", "[libx264 @ 0x55c7b9423280] direct mvs  spatial:97.0% temporal:3.0%", EncoderLine::Report);
    row("x264 i16", "[libx264 @ 0x55a725b38b00] i16 v,h,dc,p: 85% 12%  1%  1%", EncoderLine::Report);
    row("x264 i8c", "[libx264 @ 0x55a725b38b00] i8c dc,h,v,p: 12% 13% 56% 18%", EncoderLine::Report);
    row("x264 weighted", "[libx264 @ 0x55a725b38b00] Weighted P-Frames: Y:0.0% UV:0.0%", EncoderLine::Report);
    row("x264 ref P", "[libx264 @ 0x55a725b38b00] ref P L0: 76.1%  6.0% 11.2%  6.7%", EncoderLine::Report);
    row("x264 ssim", "[libx264 @ 0x55c7b9423280] SSIM Mean Y:0.9988582 (29.424db)", EncoderLine::Report);
    row("x264 psnr",
        "[libx264 @ 0x55c7b9423280] PSNR Mean Y:57.705 U:56.863 V:56.956 Avg:57.416 Global:54.092 kb/s:646.31",
        EncoderLine::Report);
    // Any other line of figures and labels is statistics too: x265's, untagged.
    row("x265 frame", "x265 [info]: frame I:      1, Avg QP:24.32  kb/s: 1531.68 ", EncoderLine::Report);
    row("x265 b-frames", "x265 [info]: consecutive B-frames: 4.3% 0.0% 4.3% 82.6% 8.7% ", EncoderLine::Report);
    row("x265 weighted", "x265 [info]: Weighted P-Frames: Y:0.0% UV:0.0%", EncoderLine::Report);
    row("failed", "Conversion failed!", EncoderLine::Report);
    row("consequence", "Error initializing output stream 0:0 -- ", EncoderLine::Consequence);
    // A line with an error word names an error, figures or not.
    row("container error", "[mov,mp4,m4a,3gp,3g2,mj2 @ 0x556e370a99c0] moov atom not found", EncoderLine::Error);
    row("input error", "damaged.mp4: Invalid data found when processing input", EncoderLine::Error);
    row("output error", "ro/out.mp4: Permission denied", EncoderLine::Error);
    row("codec error", "Unknown encoder 'nosuchcodec'", EncoderLine::Error);
    row("full disk, writing", "av_interleaved_write_frame(): No space left on device", EncoderLine::Error);
    row("full disk, closing", "Error closing file full/clip.mp4: No space left on device", EncoderLine::Error);
    row("full disk, header",
        "Could not write header for output file #0 (incorrect codec parameters ?): No space left on device",
        EncoderLine::Error);
    row("decoding error with figures", "[h264 @ 0x55a29907d8c0] error while decoding MB 18 13, bytestream -56",
        EncoderLine::Error);
    row("concealed errors", "[h264 @ 0x55a299059a80] concealing 98 DC, 98 AC, 98 MV errors in I frame",
        EncoderLine::Error);
    // Without an error word: a warning or a note, the reason only when no line names an error.
    row("x264 error without an error word", "[libx264 @ 0x55b435f53600] ratecontrol_init: can't open stats file",
        EncoderLine::Message);
    row("encoder refusal with a figure", "[mp2 @ 0x5574c6677200] Specified sample rate 7000 is not supported",
        EncoderLine::Message);
    row("x264 warning", "[libx264 @ 0x5640fb1107c0] non-strictly-monotonic PTS", EncoderLine::Message);
    row("x264 psnr warning", "[libx264 @ 0x55c7b9423280] --psnr used with psy on: results will be invalid!",
        EncoderLine::Message);
    row("guessed layout", "Guessed Channel Layout for Input Stream #0.1 : mono", EncoderLine::Message);
    row("missing file", "nothere.mp4: No such file or directory", EncoderLine::Message);
    row("two tags",
        "[swscaler @ 0x55f11f612980] [swscaler @ 0x55f11f61f940] deprecated pixel format used, make sure you did set "
        "range correctly",
        EncoderLine::Message);
    row("empty", "", EncoderLine::Blank);
    row("blanks", "    ", EncoderLine::Blank);
}

void TestEncoderOutput::lineKinds()
{
    QFETCH(QString, line);
    QFETCH(EncoderLine, kind);
    QCOMPARE(encoderLineKind(line), kind);
}

// Each line read both ways: as the input's duration and as a progress line's time.
void TestEncoderOutput::timesInLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("time");
    QTest::newRow("duration") << "  Duration: 00:00:04.00, start: 0.000000, bitrate: 119 kb/s" << 4.0 << kNone;
    QTest::newRow("duration in hours") << "  Duration: 01:02:05.00, start: 0.000000, bitrate: 3 kb/s" << 3725.0
                                       << kNone;
    QTest::newRow("duration unknown") << "  Duration: N/A, start: 0.000000, bitrate: N/A" << kNone << kNone;
    // A Matroska stream's tag is not the input's duration.
    QTest::newRow("stream tag") << "      DURATION        : 00:00:04.023000000" << kNone << kNone;
    QTest::newRow("progress") << "frame=  120 fps=0.0 q=2.0 Lsize=     255kB time=00:00:04.03 bitrate= 518.2kbits/s "
                                 "dup=20 drop=0 speed=13.6x    "
                              << kNone << 4.03;
    QTest::newRow("progress, sound only")
        << "size=      36kB time=00:00:04.01 bitrate=  72.8kbits/s speed=11.6x    " << kNone << 4.01;
    QTest::newRow("progress, negative")
        << "frame=  100 fps= 99 q=28.0 size=N/A time=-00:00:00.96 bitrate=N/A speed=N/A    " << kNone << -0.96;
    // The form ffmpeg gives a time it does not know yet.
    QTest::newRow("progress, time unknown")
        << "frame=    0 fps=0.0 q=0.0 size=N/A time=N/A bitrate=N/A speed=N/A    " << kNone << kNone;
    QTest::newRow("output named like a time") << "Output #0, mp4, to 'time=00:00:01.00.mp4':" << kNone << kNone;
}

void TestEncoderOutput::timesInLines()
{
    QFETCH(QString, line);
    QFETCH(double, duration);
    QFETCH(double, time);
    QVERIFY(sameNumber(orNone(durationSeconds(line)), duration));
    QVERIFY(sameNumber(orNone(progressSeconds(line)), time));
}

void TestEncoderOutput::fractions_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("fraction");
    QTest::newRow("half") << 2.0 << 4.0 << 0.5;
    QTest::newRow("before the start") << -0.96 << 4.0 << 0.0;
    QTest::newRow("past the end") << 4.03 << 4.0 << 1.0;
    QTest::newRow("no duration") << 1.0 << kNone << kNone;
    QTest::newRow("no time") << kNone << 4.0 << kNone;
    QTest::newRow("empty input") << 1.0 << 0.0 << kNone;
}

void TestEncoderOutput::fractions()
{
    QFETCH(double, time);
    QFETCH(double, duration);
    QFETCH(double, fraction);
    const auto optional = [](double value) { return std::isnan(value) ? std::nullopt : std::optional<double>(value); };
    QVERIFY(sameNumber(orNone(progressFraction(optional(time), optional(duration))), fraction));
}

void TestEncoderOutput::reasonsWithoutALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::newRow("exit code") << QString() << int(Kind::Exited) << 1 << QString::fromUtf8("終了コード 1");
    QTest::newRow("signal") << QString() << int(Kind::Signalled) << 9 << QString::fromUtf8("シグナル 9 で終了");
    QTest::newRow("good end, no output") << QString() << int(Kind::Exited) << 0
                                         << QString::fromUtf8("出力ファイルがありません");
    QTest::newRow("the encoder's line first")
        << "ro/out.mp4: Permission denied" << int(Kind::Exited) << 1 << "ro/out.mp4: Permission denied";
}

void TestEncoderOutput::reasonsWithoutALine()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QCOMPARE(failureReason(line, {Kind(kind), code}), reason);
}

void TestEncoderOutput::wholeStreams_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("time");
    QTest::addColumn<QString>("reason");
    const int exited = int(Kind::Exited);
    const QString noOutput = QString::fromUtf8("出力ファイルがありません");
    // Encoders that did their work: nothing in their words says why a file would be missing.
    QTest::newRow("one pass") << "one_pass" << exited << 0 << 4.0 << 4.03 << noOutput;
    QTest::newRow("first pass") << "first_pass" << exited << 0 << 4.0 << 3.90 << noOutput;
    QTest::newRow("second pass") << "second_pass" << exited << 0 << 4.0 << 4.03 << noOutput;
    QTest::newRow("lavfi input") << "lavfi_x264" << exited << 0 << kNone << 3.01 << noOutput;
    QTest::newRow("sound only") << "audio_only" << exited << 0 << 4.0 << 4.01 << noOutput;
    // A warning is the last thing it said; were the output missing, that would be the reason.
    QTest::newRow("negative times") << "negative_time" << exited << 0 << 4.0 << 0.92
                                    << "[libx264 @ 0x5640fb1107c0] non-strictly-monotonic PTS";
    // Encoders that failed, each with its own words.
    QTest::newRow("damaged input") << "damaged_input" << exited << 1 << kNone << kNone
                                   << "damaged.mp4: Invalid data found when processing input";
    QTest::newRow("read-only folder") << "read_only_folder" << exited << 1 << 4.0 << kNone
                                      << "ro/out.mp4: Permission denied";
    QTest::newRow("unknown codec") << "unknown_codec" << exited << 1 << 4.0 << kNone << "Unknown encoder 'nosuchcodec'";
    QTest::newRow("missing input") << "missing_input" << exited << 1 << kNone << kNone
                                   << "nothere.mp4: No such file or directory";
    QTest::newRow("full device") << "full_device" << exited << 1 << 4.0 << kNone
                                 << "Could not write header for output file #0 (incorrect codec parameters ?): No "
                                    "space left on device";
    QTest::newRow("second pass without log") << "second_pass_without_log" << exited << 1 << 4.0 << kNone
                                             << "[libx264 @ 0x55b435f53600] ratecontrol_init: can't open stats file";
    QTest::newRow("sample rate refused") << "sample_rate_refused" << exited << 1 << 4.0 << kNone
                                         << "[mp2 @ 0x5574c6677200] Specified sample rate 7000 is not supported";
    QTest::newRow("disk full at the end") << "disk_full_at_end" << exited << 0 << 4.0 << 4.03
                                          << "Error closing file small/o.mp4: No space left on device";
    // The last error line, before x264's statistics, the aac summary and "Conversion failed!".
    QTest::newRow("full tmpfs") << "full_tmpfs" << exited << 1 << 6.0 << 6.01
                                << "Error closing file full/clip.mp4: No space left on device";
    QTest::newRow("killed") << "killed" << int(Kind::Signalled) << 9 << 4.0 << 0.55
                            << QString::fromUtf8("シグナル 9 で終了");
    QTest::newRow("preview past the end")
        << "preview_past_the_end" << exited << 0 << 4.0 << 0.0
        << "Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if used)";
}

// Whole streams, read in chunks of any size (one byte, a few, all at once) with the same result:
// the input's length, the last progress time, and the reason a missing output would be given.
void TestEncoderOutput::wholeStreams()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    QFETCH(int, code);
    QFETCH(double, duration);
    QFETCH(double, time);
    QFETCH(QString, reason);
    const QByteArray bytes = fixture(file);
    const EncoderOutput whole = fed(bytes, bytes.size());
    for (const qsizetype chunk : {qsizetype(1), qsizetype(7), bytes.size()}) {
        const EncoderOutput output = fed(bytes, chunk);
        QVERIFY(sameNumber(orNone(output.duration()), duration));
        QVERIFY2(sameNumber(orNone(output.time()), time), qPrintable(QString::number(orNone(output.time()))));
        QCOMPARE(failureReason(output.reasonLine(), {Kind(kind), code}), reason);
        QCOMPARE(output.headLines(), whole.headLines());
        QCOMPARE(output.lastLines(), whole.lastLines());
    }
    // The header is kept from its first line; no progress line is kept anywhere.
    QVERIFY(whole.headLines().first().startsWith(QLatin1String("ffmpeg version ")));
    for (const QString& line : whole.headLines() + whole.lastLines())
        QVERIFY(encoderLineKind(line) != EncoderLine::Progress);
}

// Which of ffmpeg's lines is the reason: the last that names an error, a consequence standing for
// the cause before it; "Conversion failed!" only when no line names an error; a warning only when
// nothing else does; statistics never.
void TestEncoderOutput::reasonAmongLines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");
    const QString noSpace = QStringLiteral("av_interleaved_write_frame(): No space left on device");
    const QString coded =
        QStringLiteral("[libx264 @ 0x55a725b38b00] coded y,uvDC,uvAC intra: 24.6% 78.9% 76.5% inter: 4.4% 12.8% 9.9%");
    const QString qavg = QStringLiteral("[aac @ 0x55a725b2f940] Qavg: 2370.525");
    const QString warning = QStringLiteral("[libx264 @ 0x5640fb1107c0] non-strictly-monotonic PTS");
    const QString guessed = QStringLiteral("Guessed Channel Layout for Input Stream #0.1 : mono");
    const QString failed = QStringLiteral("Conversion failed!");
    const QString refusal = QStringLiteral("[mp2 @ 0x5574c6677200] Specified sample rate 7000 is not supported");
    const QString consequence = QStringLiteral(
        "Error initializing output stream 0:1 -- Error while opening encoder for output stream #0:1 - maybe incorrect "
        "parameters such as bit_rate, rate, width or height");
    QTest::newRow("error before statistics") << QStringList{noSpace, coded, qavg, failed} << noSpace;
    QTest::newRow("error before a warning") << QStringList{guessed, noSpace, warning} << noSpace;
    QTest::newRow("consequence after its cause") << QStringList{refusal, consequence, qavg, failed} << refusal;
    QTest::newRow("consequence without a cause")
        << QStringList{QStringLiteral("Press [q] to stop, [?] for help"), consequence, failed} << consequence;
    QTest::newRow("failure without an error") << QStringList{guessed, warning, coded, failed} << failed;
    QTest::newRow("warning before statistics") << QStringList{guessed, warning, coded, qavg} << warning;
    QTest::newRow("statistics only") << QStringList{coded, qavg} << QString();
}

void TestEncoderOutput::reasonAmongLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    EncoderOutput output;
    output.append(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    output.finish();
    QCOMPARE(output.reasonLine(), reason);
}

// A name in Shift-JIS bytes is carried through and gives back ffmpeg's exact bytes.
void TestEncoderOutput::bytesOfAnyNameComeBack()
{
    const QByteArray bytes = fixture(QStringLiteral("shift_jis_name"));
    const EncoderOutput output = fed(bytes, 5);
    const QByteArray expected("\x93\xae\x89\xe6.mp4: Invalid data found when processing input");
    QCOMPARE(Platform::encodeFileName(output.reasonLine()), std::optional<QByteArray>(expected));
    QCOMPARE(Platform::encodeFileName(output.headLines().last()), std::optional<QByteArray>(expected));
}

// One line without an end, 10 MB long: kept as its first bytes and a mark.
void TestEncoderOutput::endlessLineStaysBounded()
{
    EncoderOutput output(4, 3, 100);
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 160; ++i)
        output.append(chunk);
    output.finish();
    QCOMPARE(output.headLines(), QStringList{QString(100, QLatin1Char('x')) + QChar(0x2026)});
    QCOMPARE(output.reasonLine(), output.headLines().first());
}

// Any number of lines: the first ones, the last ones and how many were left out between them;
// progress lines are not counted at all, and the reason is the last error even when it has
// scrolled out of the kept lines.
void TestEncoderOutput::headAndLastLinesStayBounded()
{
    EncoderOutput output(3, 2, 2000);
    output.append("ffmpeg version 5.1.9-0+deb12u1 Copyright (c) 2000-2026 the FFmpeg developers\n"
                  "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\n"
                  "  Duration: 00:00:04.00, start: 0.000000, bitrate: 119 kb/s\n");
    for (int i = 0; i < 10000; ++i) {
        output.append(
            "frame=    1 fps=0.0 q=4.7 size=       0kB time=00:00:00.04 bitrate=   8.2kbits/s speed=7.43x    \r");
        output.append(QByteArray("[mp3 @ 0x55d0c8b5e8c0] Header missing ") + QByteArray::number(i) + '\n');
    }
    output.append("[aac @ 0x5582b4189700] Qavg: 618.691\n");
    output.finish();
    QCOMPARE(output.headLines().size(), 3);
    QCOMPARE(output.lastLines(), (QStringList{QStringLiteral("[mp3 @ 0x55d0c8b5e8c0] Header missing 9999"),
                                              QStringLiteral("[aac @ 0x5582b4189700] Qavg: 618.691")}));
    QCOMPARE(output.linesLeftOut(), 9999);
    QCOMPARE(output.reasonLine(), QStringLiteral("[mp3 @ 0x55d0c8b5e8c0] Header missing 9999"));
    QCOMPARE(orNone(output.duration()), 4.0);
    QCOMPARE(orNone(output.time()), 0.04);
}

QTEST_GUILESS_MAIN(TestEncoderOutput)
#include "test_encoder_output.moc"
