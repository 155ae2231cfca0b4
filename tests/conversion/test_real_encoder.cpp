// The command lines given to the real ffmpeg: a generated clip becomes the output file, the
// 80x60 preview still and the 160x120 thumbnail; which audio codecs take which sample rates.
#include "command_lines.h"
#include "encoder_output.h"
#include "encoder_tables.h"
#include "media.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QString makeStereoClip(const QString& path)
{
    return runToEnd(encoder(), {QStringLiteral("-v"),   QStringLiteral("error"),
                                QStringLiteral("-f"),   QStringLiteral("lavfi"),
                                QStringLiteral("-i"),   QStringLiteral("testsrc=size=320x240:rate=25"),
                                QStringLiteral("-f"),   QStringLiteral("lavfi"),
                                QStringLiteral("-i"),   QStringLiteral("sine=frequency=440:sample_rate=44100"),
                                QStringLiteral("-t"),   QStringLiteral("2"),
                                QStringLiteral("-ac"),  QStringLiteral("2"),
                                QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                QStringLiteral("-c:a"), QStringLiteral("pcm_s16le"),
                                QStringLiteral("-y"),   path});
}

// The names in "ffmpeg -encoders": " A....D libvorbis   libvorbis (codec vorbis)".
QStringList installedEncoders()
{
    QByteArray list;
    if (!runToEnd(encoder(), {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}, &list).isEmpty())
        return QStringList();
    QStringList names;
    for (const QByteArray& line : list.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 1)
            names << QString::fromLatin1(fields.at(1));
    }
    return names;
}

} // namespace

class TestRealEncoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void encodes_data();
    void encodes();
    void previewAndThumbnail();
    void audioCodecs_data();
    void audioCodecs();

private:
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_stereoClip;
    QStringList m_encoders; // the installed ffmpeg's encoders, by name
};

void TestRealEncoder::initTestCase()
{
    QVERIFY2(!encoder().isEmpty(), "ffmpeg is not installed");
    // A folder and a name with blanks, a quote and Japanese, as users' clips have.
    QVERIFY(QDir(m_dir.path()).mkpath(QString::fromUtf8("my \"clips\" 動画")));
    m_clip = m_dir.filePath(QString::fromUtf8("my \"clips\" 動画/旅行 $(x).avi"));
    const QString failure = makeTestClip(m_clip, 7, 25, 48000);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(QFileInfo(m_clip).size() > 0);

    // Two seconds with stereo sound at 44100 Hz, as most users' clips have: how many channels
    // there are decides some encoders' highest bit rate.
    m_stereoClip = m_dir.filePath(QStringLiteral("stereo.avi"));
    const QString stereoFailure = makeStereoClip(m_stereoClip);
    QVERIFY2(stereoFailure.isEmpty(), qPrintable(stereoFailure));
    m_encoders = installedEncoders();
    QVERIFY(m_encoders.contains(QStringLiteral("aac")));
}

void TestRealEncoder::encodes_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("videoCodec");
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<bool>("twoPass");
    QTest::addColumn<QString>("expectedVideo");
    QTest::addColumn<QString>("expectedSize");
    QTest::addColumn<QString>("expectedRate");

    QTest::newRow("x264 aac") << "MP4"
                              << "LIBX264"
                              << "AAC" << 0 << 1 << false << "h264"
                              << "640x480"
                              << "44100";
    QTest::newRow("xvid mp3 wide") << "avi"
                                   << "LIBXVID"
                                   << "libmp3lame" << 3 << 2 << false << "mpeg4"
                                   << "720x480"
                                   << "24000";
    QTest::newRow("x264 two-pass") << "mp4"
                                   << "LIBX264"
                                   << "aac" << 0 << 0 << true << "h264"
                                   << "640x480"
                                   << "48000";
}

void TestRealEncoder::encodes()
{
    QFETCH(QString, extension);
    QFETCH(QString, videoCodec);
    QFETCH(QString, audioCodec);
    QFETCH(int, size);
    QFETCH(int, sampleRate);
    QFETCH(bool, twoPass);
    QFETCH(QString, expectedVideo);
    QFETCH(QString, expectedSize);
    QFETCH(QString, expectedRate);

    QTemporaryDir saveFolder;
    const QString output = MakeOutputFile(m_clip, saveFolder.path(), extension);
    // The values as the window resolves them: codec texts lower-cased, the bars' places through
    // their tables.
    TEncoding encoding;
    encoding.Extension = lowerAscii(extension);
    encoding.VideoCodec = lowerAscii(videoCodec);
    encoding.AudioCodec = lowerAscii(audioCodec);
    encoding.PictureSize = QLatin1String(entryAt(kPictureSizes, size).size);
    encoding.Aspect = QLatin1String(entryAt(kPictureSizes, size).aspect);
    encoding.SampleRate = entryAt(kSampleRates, sampleRate);
    encoding.FrameRate = 30;
    encoding.VideoBitRate = 512;
    encoding.AudioBitRate = 64;
    encoding.PassCount = twoPass ? 2 : 1;
    for (int pass = 1; pass <= encoding.PassCount; ++pass) {
        const QString failure =
            runAsChild(encoder(), MakeEncoderCommand(pass, encoding, m_clip, output).arguments, saveFolder.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    QCOMPARE(QFileInfo(output).fileName(), QString::fromUtf8("旅行 $(x).") + extension.toLower());
    const ProbedMedia probed = probeMedia(output);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.video.value(QStringLiteral("codec_name")).toString(), expectedVideo);
    QCOMPARE(probed.size(), expectedSize);
    QCOMPARE(probed.video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("30/1"));
    QCOMPARE(probed.audio.value(QStringLiteral("sample_rate")).toString(), expectedRate);
    QVERIFY(probed.format.value(QStringLiteral("duration")).toString().toDouble() > 6.5);
}

void TestRealEncoder::previewAndThumbnail()
{
    QTemporaryDir programFolder;
    QTemporaryDir saveFolder;
    const QString output = MakeOutputFile(m_clip, saveFolder.path(), QStringLiteral("mp4"));
    const QString still = programFolder.filePath(QStringLiteral("_thumb.jpg"));
    const QString thumbnail = ThumbnailFile(output);

    // Started as the run starts them: children of the run, in its work folder.
    QTemporaryDir workFolder;
    for (const QStringList& arguments : {MakePreviewCommand(m_clip, programFolder.path()).arguments,
                                         MakeThumbnailCommand(m_clip, 3, output).arguments}) {
        const QString failure = runAsChild(encoder(), arguments, workFolder.path());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
    for (const auto& [file, size] :
         {std::pair{still, QStringLiteral("80x60")}, std::pair{thumbnail, QStringLiteral("160x120")}}) {
        const ProbedMedia picture = probeMedia(file);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.video.value(QStringLiteral("codec_name")).toString(), QStringLiteral("mjpeg"));
        QCOMPARE(picture.size(), size);
    }
    QVERIFY(!QFileInfo::exists(output)); // only the pictures were asked for
}

void TestRealEncoder::audioCodecs_data()
{
    QTest::addColumn<QString>("audioCodec");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("audioBitRate");
    QTest::addColumn<int>("sampleRate");
    // What comes of it: "codec rate" as ffprobe reads the output's sound back; or, after "!", the
    // words of the reason the run would give for the failed file.
    QTest::addColumn<QString>("outcome");

    // Measured with Debian 12's ffmpeg 5.1: a preset's audio codec at each of the bar's sample
    // rates, in each container the presets use, at the bit rate the presets mostly use and at the
    // bit rates where an encoder's limit lies.
    struct Row
    {
        const char* codec;
        const char* extension;
        int kbps;
        const char* outcomes[std::size(kSampleRates)]; // 48000, 44100, 24000 Hz
    };
    const Row rows[] = {
        {"aac", "mp4", 128, {"aac 48000", "aac 44100", "aac 24000"}},
        {"aac", "avi", 128, {"aac 48000", "aac 44100", "aac 24000"}},
        {"libmp3lame", "mp4", 128, {"mp3 48000", "mp3 44100", "mp3 24000"}},
        {"libmp3lame", "avi", 128, {"mp3 48000", "mp3 44100", "mp3 24000"}},
        // mp4 marks MPEG audio of every layer alike: ffprobe names layer II "mp3" there.
        {"mp2", "mp4", 128, {"mp3 48000", "mp3 44100", "mp3 24000"}},
        {"mp2", "avi", 128, {"mp2 48000", "mp2 44100", "mp2 24000"}},
        // At 24000 Hz layer II goes up to 160 kbit/s.
        {"mp2", "avi", 160, {"mp2 48000", "mp2 44100", "mp2 24000"}},
        {"mp2", "avi", 192, {"mp2 48000", "mp2 44100", "!bitrate 192 is not allowed in mp2"}},
        {"ac3", "mp4", 128, {"ac3 48000", "ac3 44100", "!Specified sample rate 24000 is not supported"}},
        {"ac3", "avi", 128, {"ac3 48000", "ac3 44100", "!Specified sample rate 24000 is not supported"}},
        {"libvorbis", "mp4", 128, {"vorbis 48000", "vorbis 44100", "vorbis 24000"}},
        {"libvorbis", "avi", 128, {"vorbis 48000", "vorbis 44100", "vorbis 24000"}},
        {"libvorbis", "avi", 192, {"vorbis 48000", "vorbis 44100", "!encoder setup failed"}},
        // Opus keeps its own clock: mp4 states 48000 Hz whatever rate it was encoded at. avi has
        // no place for Opus at all.
        {"libopus", "mp4", 128, {"opus 48000", "!Specified sample rate 44100 is not supported", "opus 48000"}},
        {"libopus",
         "avi",
         128,
         {"!Could not write header", "!Specified sample rate 44100 is not supported", "!Could not write header"}},
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < std::size(kSampleRates); ++i) {
            QTest::addRow("%s %s %d kbps %d Hz", row.codec, row.extension, row.kbps, kSampleRates[i])
                << QString::fromLatin1(row.codec) << QString::fromLatin1(row.extension) << row.kbps << kSampleRates[i]
                << QString::fromLatin1(row.outcomes[i]);
        }
    }
}

void TestRealEncoder::audioCodecs()
{
    QFETCH(QString, audioCodec);
    QFETCH(QString, extension);
    QFETCH(int, audioBitRate);
    QFETCH(int, sampleRate);
    QFETCH(QString, outcome);
    if (!m_encoders.contains(audioCodec))
        QSKIP("the installed ffmpeg has no such audio encoder");

    QTemporaryDir saveFolder;
    const QString output = MakeOutputFile(m_stereoClip, saveFolder.path(), extension);
    // As the presets have it: H.264 in mp4, Xvid in avi.
    TEncoding encoding;
    encoding.Extension = extension;
    encoding.VideoCodec = extension == QLatin1String("mp4") ? QStringLiteral("libx264") : QStringLiteral("libxvid");
    encoding.AudioCodec = audioCodec;
    encoding.PictureSize = QStringLiteral("640x480");
    encoding.Aspect = QStringLiteral("4:3");
    encoding.SampleRate = sampleRate;
    encoding.FrameRate = 30;
    encoding.VideoBitRate = 512;
    encoding.AudioBitRate = audioBitRate;
    const QString failure =
        runAsChild(encoder(), MakeEncoderCommand(1, encoding, m_stereoClip, output).arguments, saveFolder.path());

    if (outcome.startsWith(QLatin1Char('!'))) {
        QVERIFY2(!failure.isEmpty(), "converted");
        // The line the run would name the file's failure by.
        EncoderOutput errors;
        errors.append(failure.toUtf8());
        errors.finish();
        const QString reason = errors.reasonLine();
        QVERIFY2(reason.contains(outcome.mid(1)), qPrintable(reason));
        return;
    }
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const ProbedMedia probed = probeMedia(output);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.audio.value(QStringLiteral("codec_name")).toString() + QLatin1Char(' ') +
                 probed.audio.value(QStringLiteral("sample_rate")).toString(),
             outcome);
    QVERIFY(probed.format.value(QStringLiteral("duration")).toString().toDouble() > 1.5);
}

QTEST_GUILESS_MAIN(TestRealEncoder)
#include "test_real_encoder.moc"
