// The command lines given to the real ffmpeg: a generated clip becomes the output file, the
// 80x60 preview still and the 160x120 thumbnail.
#include "command_lines.h"
#include "encoder_tables.h"
#include "media.h"

#include <QTemporaryDir>
#include <QtTest>

class TestRealEncoder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void encodes_data();
    void encodes();
    void previewAndThumbnail();

private:
    QTemporaryDir m_dir;
    QString m_clip;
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

QTEST_GUILESS_MAIN(TestRealEncoder)
#include "test_real_encoder.moc"
