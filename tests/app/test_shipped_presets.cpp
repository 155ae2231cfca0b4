/*
 * Checks each preset in the shipped profile end to end against the real ffmpeg and ffprobe tools.
 * initTestCase makes one test clip that every data row reuses, and convertsAClip_data turns each
 * profile line into a row. Each row loads the shipped profile into a fresh program folder and main
 * form, and picks the preset in the preset list. It checks that the frame-rate and bit-rate
 * controls take the line's numbers. It then runs ffmpeg with the command built from the form's
 * job, and compares what ffprobe reports with the line's fields.
 */
#include "application.h"
#include "command_lines.h"
#include "digit_bar.h"
#include "field_rule.h"
#include "main_form.h"
#include "media.h"
#include "multi_col_combo.h"
#include "preset_file.h"
#include "program_folder.h"
#include "recorders.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSlider>
#include <QStandardPaths>
#include <QtTest>

// Every preset Kavetta ships converts a short clip with the real encoder into a file that reads
// back with the preset's container, codecs, picture size, frame rate and sample rate.
class TestShippedPresets : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void convertsAClip_data();
    void convertsAClip();

private:
    QTemporaryDir m_work;
    QString m_clip;
};

namespace {

// The path is fixed at build time by the KAVETTA_SHIPPED_PROFILE macro.
const QString kShippedProfile = QStringLiteral(KAVETTA_SHIPPED_PROFILE);

QString fieldOfChosen(TMultiColComboBox* list, int number)
{
    list->setTargetColumn(number);
    const QString text = list->GetSelectedText();
    // Reset to column 0, so later GetSelectedText calls on the same list read the first column
    // again.
    list->setTargetColumn(0);
    return text;
}

} // namespace

void TestShippedPresets::initTestCase()
{
    for (const char* tool : {"ffmpeg", "ffprobe"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    QVERIFY(m_work.isValid());
    m_clip = m_work.filePath(QStringLiteral("clip.mkv"));
    // An empty string means the clip was made; anything else is the reason it was not.
    const QString failure = makeTestClip(m_clip, 2);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestShippedPresets::convertsAClip_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("line");
    const QStringList lines = readPresetLines(kShippedProfile);
    QVERIFY(lines.size() >= 5);
    for (int i = 0; i < lines.size(); ++i)
        QTest::newRow(qPrintable(FieldOf(lines.at(i), 0))) << i + 1 << lines.at(i);
}

void TestShippedPresets::convertsAClip()
{
    QFETCH(int, row);
    QFETCH(QString, line);
    const QStringList fields = SplitFields(line);
    // Fields 1 to 8 are read below, so a shorter line would fail in at().
    QCOMPARE(fields.size(), 9);

    // Chosen in the window, as the user would.
    ProgramFolder folder;
    QFile shipped(kShippedProfile);
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    folder.writeProfile(shipped.readAll());
    ModalBoxRecorder boxes;
    TMainForm1 form(folder.programFile());
    auto* presets = form.findChild<TMultiColComboBox*>(QStringLiteral("C2_00"));
    auto* codecs = form.findChild<TMultiColComboBox*>(QStringLiteral("C2_04"));
    auto* frameRate = form.findChild<TDigitBar*>(QStringLiteral("DigitBar1"));
    auto* videoBitRate = form.findChild<TDigitBar*>(QStringLiteral("DigitBar2"));
    auto* audioBitRate = form.findChild<TDigitBar*>(QStringLiteral("DigitBar3"));
    presets->setItemIndex(row);
    QVERIFY(Framework::runHandler([&] { form.C2_00Change(); }));
    QCOMPARE(boxes.texts(), QStringList());

    // The controls take the preset's own numbers: nothing is clamped away.
    const auto number = [&](int field, const char* unit) {
        // Drops the unit suffix before parsing: "30fps" with unit "fps" loses three characters and
        // gives 30.
        return fields.at(field).chopped(int(qstrlen(unit))).toInt();
    };
    QCOMPARE(frameRate->Position(), number(4, "fps"));
    QCOMPARE(videoBitRate->Position(), number(5, "kbps"));
    QCOMPARE(audioBitRate->Position(), number(8, "kbps"));

    // The encoder command the conversion run forms from the job these controls make.
    const QString saveFolder = m_work.filePath(QString::number(row));
    QVERIFY(QDir().mkpath(saveFolder));
    const TEncoding encoding = form.MakeJob().Encoding;
    QCOMPARE(encoding.Extension, lowerAscii(fieldOfChosen(presets, 1)));
    QCOMPARE(encoding.AudioCodec, lowerAscii(fieldOfChosen(presets, 6)));
    const QString output = MakeOutputFile(m_clip, saveFolder, encoding.Extension);
    const QStringList arguments = MakeEncoderCommand(1, encoding, m_clip, output).arguments;
    const QString failure = runToEnd(QStringLiteral("ffmpeg"), arguments);
    QVERIFY2(failure.isEmpty(), qPrintable(arguments.join(QLatin1Char(' ')) + QLatin1Char('\n') + failure));

    const ProbedMedia probe = probeMedia(output);
    QVERIFY2(probe.error.isEmpty(), qPrintable(probe.error));
    const QJsonObject& video = probe.video;
    const QJsonObject& audio = probe.audio;

    // The keys are the texts the codec list shows; the values are the names ffprobe reports for
    // the same codec.
    const QMap<QString, QString> videoCodecs{{"LIBX264", "h264"}, {"LIBXVID", "mpeg4"}};
    const QMap<QString, QString> audioCodecs{{"aac", "aac"}, {"libmp3lame", "mp3"}};
    // ffprobe may give several comma-separated names for one container, so the preset's container
    // only has to be among them.
    const QStringList formats = probe.format.value(QStringLiteral("format_name")).toString().split(',');
    QVERIFY2(formats.contains(lowerAscii(fields.at(1))), qPrintable(formats.join(',')));
    QCOMPARE(video.value(QStringLiteral("codec_name")).toString(), videoCodecs.value(codecs->GetSelectedText()));
    QVERIFY(codecs->GetSelectedText().contains(fields.at(3)));
    QCOMPARE(probe.size(), fields.at(2));
    // A constant integer rate is reported as a fraction over one, e.g. 25 fps as "25/1".
    QCOMPARE(video.value(QStringLiteral("r_frame_rate")).toString(), QStringLiteral("%1/1").arg(number(4, "fps")));
    QCOMPARE(audio.value(QStringLiteral("codec_name")).toString(), audioCodecs.value(lowerAscii(fields.at(6))));
    // The sample-rate field ends in a two-character unit, which is removed before comparing.
    QCOMPARE(audio.value(QStringLiteral("sample_rate")).toString(), fields.at(7).chopped(2));
}

KAVETTA_TEST_MAIN(TestShippedPresets)
#include "test_shipped_presets.moc"
