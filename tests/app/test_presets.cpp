/*
 * Tests the main form's preset list: how a preset line splits into nine fields, how applying a
 * chosen row sets the size slider, codec box, frame-rate and bit-rate bars and sample-rate slider,
 * how a preset file becomes rows, and when the user's own preset file is read. PresetWindow writes
 * a profile into a fresh ProgramFolder, builds the form on it and finds the controls by object
 * name. Each test then chooses a row and calls apply, which runs the change handler the way a
 * user's pick does, so a failure shows up in the error boxes that ModalBoxRecorder collects.
 */
#include "application.h"
#include "cb_columns.h"
#include "digit_bar.h"
#include "field_rule.h"
#include "main_form.h"
#include "multi_col_combo.h"
#include "preset.h"
#include "preset_file.h"
#include "program_folder.h"
#include "recorders.h"
#include "test_main.h"
#include "user_folders.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QtTest>

#include <memory>

namespace {

// The main window on a preset file of our own, with the controls a preset sets.
struct PresetWindow
{
    // The profile is written before the form is built, because presetFileRows checks the list's
    // rows straight after construction. Each lookup goes by object name, so a renamed control
    // leaves its pointer null.
    explicit PresetWindow(const QByteArray& profile)
    {
        folder.writeProfile(profile);
        form = std::make_unique<TMainForm1>(folder.programFile());
        presets = form->findChild<TMultiColComboBox*>(QStringLiteral("C2_00"));
        codecs = form->findChild<TMultiColComboBox*>(QStringLiteral("C2_04"));
        sampleRate = form->findChild<QSlider*>(QStringLiteral("TrackBar1"));
        size = form->findChild<QSlider*>(QStringLiteral("TrackBar2"));
        frameRate = form->findChild<TDigitBar*>(QStringLiteral("DigitBar1"));
        videoBitRate = form->findChild<TDigitBar*>(QStringLiteral("DigitBar2"));
        audioBitRate = form->findChild<TDigitBar*>(QStringLiteral("DigitBar3"));
    }

    // As the handler runs for a user's pick: an error goes to the error box.
    bool apply()
    {
        // Returns true when the handler finishes and false when it raised an error; applyPreset
        // compares this with whether an error text is expected.
        return Framework::runHandler([this] { form->C2_00Change(); });
    }

    // Declared before form, so members are destroyed in reverse order: the form goes first and the
    // folder it was built on goes after it.
    ProgramFolder folder;
    std::unique_ptr<TMainForm1> form;
    // These point into the form's child tree and stay valid only while form lives.
    TMultiColComboBox* presets;
    TMultiColComboBox* codecs;
    QSlider* sampleRate;
    QSlider* size;
    TDigitBar* frameRate;
    TDigitBar* videoBitRate;
    TDigitBar* audioBitRate;
};

// What the controls hold; -1 in an expectation stands for "as before".
struct Settings
{
    // size and sampleRate are slider values, codec is an item index of the codec box, and the
    // other three are bar positions.
    int size, codec, frameRate, videoBitRate, sampleRate, audioBitRate;
};

// Fills a nine-field preset line with the name "n", extension mp4 and audio codec aac fixed. For
// example, ("640x480", "XVID", "25fps", "1024kbps", "44100Hz", "128kbps") gives
// "n,mp4,640x480,XVID,25fps,1024kbps,aac,44100Hz,128kbps".
QByteArray presetLine(const char* size, const char* codec, const char* frameRate, const char* videoBitRate,
                      const char* sampleRate, const char* audioBitRate)
{
    return QByteArray("n,mp4,") + size + ',' + codec + ',' + frameRate + ',' + videoBitRate + ",aac," + sampleRate +
           ',' + audioBitRate;
}

// The error-box text expected when a field fails integer conversion. The argument is the part of
// the field the form tried to convert, such as "29.97" for "29.97fps".
QString conversionError(const char* text)
{
    return QString::fromUtf8("'%1' は整数ではありません.").arg(QString::fromUtf8(text));
}

} // namespace

// Lets Settings travel through QVariant, which QTest::addColumn<Settings> and QFETCH need.
Q_DECLARE_METATYPE(Settings)

class TestPresets : public QObject
{
    Q_OBJECT
private slots:
    void presetFields_data();
    void presetFields();
    void applyPreset_data();
    void applyPreset();
    void failedFieldStaysShownUntilTheNextPreset();
    void pickingARowAppliesIt();
    void presetListLook();
    void presetFileRows_data();
    void presetFileRows();
    void badPresetFileStillOpens_data();
    void badPresetFileStillOpens();
    void presetsOfTheUser_data();
    void presetsOfTheUser();
};

// A line always yields nine fields: missing ones are empty, quotes keep blanks inside the name,
// and an unquoted blank splits a field so later fields shift, as "30 fps" becomes "30" and "fps".
void TestPresets::presetFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields"); // name, extension, size, codec, fps, kbps, audio, Hz, kbps
    QTest::newRow("whole") << "\"TV (H.264)\",MP4,960x720,X264,30fps,2048kbps,aac,44100Hz,128kbps"
                           << QStringList{"TV (H.264)", "MP4", "960x720", "X264",   "30fps",
                                          "2048kbps",   "aac", "44100Hz", "128kbps"};
    QTest::newRow("short line") << "a,mp4" << QStringList{"a", "mp4", "", "", "", "", "", "", ""};
    QTest::newRow("blank splits a field") << "a,mp4,640x480,XVID,30 fps,1kbps"
                                          << QStringList{"a", "mp4", "640x480", "XVID", "30", "fps", "1kbps", "", ""};
    QTest::newRow("empty line") << "" << QStringList{"", "", "", "", "", "", "", "", ""};
}

void TestPresets::presetFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    const TPreset preset = TPreset::fromLine(line);
    QCOMPARE((QStringList{preset.Name, preset.Extension, preset.Size, preset.VideoCodec, preset.FrameRate,
                          preset.VideoBitRate, preset.AudioCodec, preset.SampleRate, preset.AudioBitRate}),
             fields);
}

// choose is the row set before apply (row 0 is the header). targetColumn and indexAfter are the
// list's target column and chosen row afterwards.
void TestPresets::applyPreset_data()
{
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<int>("choose");
    QTest::addColumn<Settings>("expected");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("targetColumn");
    QTest::addColumn<int>("indexAfter");

    // By default a row expects no error, target column 0, and row 1 chosen both before and after.
    const auto row = [](const char* name, const QByteArray& profile, Settings expected, const QString& error = {},
                        int targetColumn = 0, int choose = 1, int indexAfter = 1) {
        QTest::newRow(name) << profile << choose << expected << error << targetColumn << indexAfter;
    };
    // Every row changes one field of this preset.
    const auto with = [](const char* size = "1280x720", const char* codec = "X264", const char* frameRate = "24fps",
                         const char* videoBitRate = "4000kbps", const char* sampleRate = "48000Hz",
                         const char* audioBitRate = "192kbps") {
        return presetLine(size, codec, frameRate, videoBitRate, sampleRate, audioBitRate);
    };
    // The values with() gives: 1280x720 is slider value 4 in the order 640x480=0, 960x720=1,
    // 1440x1080=2, 720x480=3, 1280x720=4, 1920x1080=5. X264 is codec item 1, and 48000Hz is
    // sample-rate 0, beside 44100Hz=1 and 24000Hz=2.
    const Settings applied{4, 1, 24, 4000, 0, 192};
    // Copies applied and lets one lambda change the fields a row differs in.
    const auto but = [&](auto change) {
        Settings settings = applied;
        change(settings);
        return settings;
    };

    row("whole preset", with(), applied);
    row("size 640x480", with("640x480"), but([](Settings& s) { s.size = 0; }));
    row("size 960x720", with("960x720"), but([](Settings& s) { s.size = 1; }));
    row("size 1440x1080", with("1440x1080"), but([](Settings& s) { s.size = 2; }));
    row("size 720x480", with("720x480"), but([](Settings& s) { s.size = 3; }));
    row("size 1920x1080", with("1920x1080"), but([](Settings& s) { s.size = 5; }));
    // A size must match one of the known texts exactly, case included; anything else leaves the
    // slider as it was.
    row("size with capital X", with("640X480"), but([](Settings& s) { s.size = -1; }));
    row("unknown size", with("1024x768"), but([](Settings& s) { s.size = -1; }));
    row("empty size", with(""), but([](Settings& s) { s.size = -1; }));
    // The codec text picks the first item of LIBXVID, LIBX264 that contains it, case-sensitively.
    // "264" picks LIBX264 and "LIB" picks LIBXVID. A lower-case text or an empty one ends at item
    // 0.
    row("codec XVID", with("1280x720", "XVID"), but([](Settings& s) { s.codec = 0; }));
    row("codec LIBX264", with("1280x720", "LIBX264"), but([](Settings& s) { s.codec = 1; }));
    row("codec part 264", with("1280x720", "264"), but([](Settings& s) { s.codec = 1; }));
    row("codec part in both", with("1280x720", "LIB"), but([](Settings& s) { s.codec = 0; }));
    row("codec in lower case", with("1280x720", "libx264"), but([](Settings& s) { s.codec = 0; }));
    row("codec x264", with("1280x720", "x264"), but([](Settings& s) { s.codec = 0; }));
    row("empty codec", with("1280x720", ""), but([](Settings& s) { s.codec = 0; }));
    // Frame rates are held to 1..60 on the bar: 70 gives 60, and 0 or -5 give 1. A "$" or "0x"
    // prefix reads hexadecimal, so $1E is 30 and 0x19 is 25.
    row("frame rate above the bar", with("1280x720", "X264", "70fps"), but([](Settings& s) { s.frameRate = 60; }));
    row("frame rate below the bar", with("1280x720", "X264", "0fps"), but([](Settings& s) { s.frameRate = 1; }));
    row("negative frame rate", with("1280x720", "X264", "-5fps"), but([](Settings& s) { s.frameRate = 1; }));
    row("hexadecimal frame rate", with("1280x720", "X264", "$1Efps"), but([](Settings& s) { s.frameRate = 30; }));
    row("0x frame rate", with("1280x720", "X264", "0x19fps"), but([](Settings& s) { s.frameRate = 25; }));
    // The video bit rate is held to 512..40000 and the audio bit rate to 64..320 by their bars.
    row("video bit rate below the bar", with("1280x720", "X264", "24fps", "100kbps"),
        but([](Settings& s) { s.videoBitRate = 512; }));
    row("video bit rate above the bar", with("1280x720", "X264", "24fps", "50000kbps"),
        but([](Settings& s) { s.videoBitRate = 40000; }));
    row("24000Hz", with("1280x720", "X264", "24fps", "4000kbps", "24000Hz"),
        but([](Settings& s) { s.sampleRate = 2; }));
    row("44100Hz", with("1280x720", "X264", "24fps", "4000kbps", "44100Hz"),
        but([](Settings& s) { s.sampleRate = 1; }));
    // A sample rate that is none of the slider's three values leaves the slider unchanged.
    row("32000Hz leaves the sample rate", with("1280x720", "X264", "24fps", "4000kbps", "32000Hz"),
        but([](Settings& s) { s.sampleRate = -1; }));
    row("audio bit rate below the bar", with("1280x720", "X264", "24fps", "4000kbps", "48000Hz", "32kbps"),
        but([](Settings& s) { s.audioBitRate = 64; }));
    row("audio bit rate above the bar", with("1280x720", "X264", "24fps", "4000kbps", "48000Hz", "500kbps"),
        but([](Settings& s) { s.audioBitRate = 320; }));
    row("quoted name with a blank", "\"My preset 1\",avi,640x480,XVID,15fps,512kbps,libmp3lame,24000Hz,64kbps",
        Settings{0, 0, 15, 512, 2, 64});

    // A field that is not a whole number stops there: earlier steps stay applied.
    const Settings sizeAndCodecOnly{4, 1, -1, -1, -1, -1};
    row("frame rate with a decimal point", with("1280x720", "X264", "29.97fps"), sizeAndCodecOnly,
        conversionError("29.97"), 4);
    // With the blank, field 4 becomes "30" and field 5 "fps", so the frame-rate field has no "fps"
    // unit and the reported text is empty.
    row("blank before fps shifts the fields", "n,mp4,1280x720,X264,30 fps,4000kbps,aac,48000Hz,192kbps",
        sizeAndCodecOnly, conversionError(""), 4);
    row("frame rate without unit", with("1280x720", "X264", "30"), sizeAndCodecOnly, conversionError(""), 4);
    row("frame rate in words", with("1280x720", "X264", "thirtyfps"), sizeAndCodecOnly, conversionError("thirty"), 4);
    row("video bit rate without unit", with("1280x720", "X264", "24fps", "4000"), Settings{4, 1, 24, -1, -1, -1},
        conversionError(""), 5);
    row("sample rate in kHz", with("1280x720", "X264", "24fps", "4000kbps", "44.1kHz"),
        Settings{4, 1, 24, 4000, -1, -1}, conversionError("44.1k"), 7);
    row("audio bit rate in k", with("1280x720", "X264", "24fps", "4000kbps", "48000Hz", "192k"),
        Settings{4, 1, 24, 4000, 0, -1}, conversionError(""), 8);
    // Row 2 is the empty line between two presets. Its empty size leaves the slider, its empty
    // codec sets item 0, and its empty frame rate fails at column 4 while the row stays chosen.
    row("blank row", with() + "\r\n\r\n" + with(), Settings{-1, 0, -1, -1, -1, -1}, conversionError(""), 4, 2, 2);

    // The header row never stays chosen.
    row("header row chosen", with(), applied, {}, 0, 0, 1);
    row("nothing chosen", with(), applied, {}, 0, -1, 1);
    // With no preset rows, the apply still sets codec 0 and fails on the frame rate, and nothing
    // becomes chosen.
    row("no presets at all", "", Settings{-1, 0, -1, -1, -1, -1}, conversionError(""), 4, -1, -1);
}

void TestPresets::applyPreset()
{
    QFETCH(QByteArray, profile);
    QFETCH(int, choose);
    QFETCH(Settings, expected);
    QFETCH(QString, error);
    QFETCH(int, targetColumn);
    QFETCH(int, indexAfter);

    // From two starting points that differ in every control, so "as before" and "set" are told apart.
    for (const Settings& start : {Settings{2, 1, 7, 999, 2, 99}, Settings{3, 1, 8, 1000, 0, 100}}) {
        PresetWindow window(profile);
        ModalBoxRecorder boxes;
        window.size->setValue(start.size);
        window.codecs->setItemIndex(start.codec);
        window.frameRate->setPosition(start.frameRate);
        window.videoBitRate->setPosition(start.videoBitRate);
        window.sampleRate->setValue(start.sampleRate);
        window.audioBitRate->setPosition(start.audioBitRate);
        window.presets->setItemIndex(choose);

        // Exactly one box appears with the expected text when an error is expected, and none
        // otherwise.
        QCOMPARE(window.apply(), error.isEmpty());

        QCOMPARE(boxes.texts(), error.isEmpty() ? QStringList() : QStringList{error});
        const auto value = [](int expectedValue, int startValue) {
            return expectedValue < 0 ? startValue : expectedValue;
        };
        QCOMPARE(window.size->value(), value(expected.size, start.size));
        QCOMPARE(window.codecs->ItemIndex(), value(expected.codec, start.codec));
        QCOMPARE(window.frameRate->Position(), value(expected.frameRate, start.frameRate));
        QCOMPARE(window.videoBitRate->Position(), value(expected.videoBitRate, start.videoBitRate));
        QCOMPARE(window.sampleRate->value(), value(expected.sampleRate, start.sampleRate));
        QCOMPARE(window.audioBitRate->Position(), value(expected.audioBitRate, start.audioBitRate));
        QCOMPARE(window.presets->TargetColumn(), targetColumn);
        QCOMPARE(window.presets->ItemIndex(), indexAfter);
    }
}

// A failed apply leaves the target column on the failed field, so the closed box draws that
// field's text while Text() still gives the name. The next good apply resets the column to 0, and
// only the first apply raised a box.
void TestPresets::failedFieldStaysShownUntilTheNextPreset()
{
    PresetWindow window("Good,mp4,640x480,XVID,25fps,1024kbps,aac,44100Hz,128kbps\r\n"
                        "Bad,mp4,640x480,XVID,29.97fps,1024kbps,aac,44100Hz,128kbps\r\n");
    ModalBoxRecorder boxes;
    window.presets->setItemIndex(2);
    QVERIFY(!window.apply());
    // The closed box draws the selected text: now the frame rate instead of the name.
    QCOMPARE(window.presets->GetSelectedText(), QStringLiteral("29.97fps"));
    QCOMPARE(window.presets->Text(), QStringLiteral("Bad"));

    window.presets->setItemIndex(1);
    QVERIFY(window.apply());
    QCOMPARE(window.presets->TargetColumn(), 0);
    QCOMPARE(window.presets->GetSelectedText(), QStringLiteral("Good"));
    QCOMPARE(window.frameRate->Position(), 25);
    QCOMPARE(boxes.boxes().size(), 1);
}

void TestPresets::pickingARowAppliesIt()
{
    PresetWindow window("Big,mp4,1920x1080,X264,24fps,8000kbps,aac,48000Hz,192kbps\r\n"
                        "Bad,mp4,640x480,XVID,29.97fps,1024kbps,aac,44100Hz,128kbps\r\n");
    ModalBoxRecorder boxes;
    window.form->show();
    // The window must be exposed before key clicks reach the list.
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // The first activation has chosen the first preset; start again from nothing chosen.
    window.presets->setItemIndex(-1);
    window.presets->setFocus();

    // From nothing chosen, the first step down lands on the header row, which gives the first preset.
    QTest::keyClick(window.presets, Qt::Key_Down);
    QCOMPARE(window.presets->ItemIndex(), 1);
    QCOMPARE(window.size->value(), 5);
    QCOMPARE(window.codecs->GetSelectedText(), QStringLiteral("LIBX264"));
    QCOMPARE(window.frameRate->Position(), 24);
    QCOMPARE(window.videoBitRate->Position(), 8000);
    QCOMPARE(window.sampleRate->value(), 0);
    QCOMPARE(window.audioBitRate->Position(), 192);
    QVERIFY(boxes.boxes().isEmpty());

    // Row 2 applies size 640x480 as value 0 and codec XVID as LIBXVID, then fails on 29.97fps, so
    // the frame rate keeps the first preset's 24.
    QTest::keyClick(window.presets, Qt::Key_Down);
    QCOMPARE(boxes.texts(), QStringList{conversionError("29.97")});
    QCOMPARE(window.size->value(), 0);
    QCOMPARE(window.codecs->GetSelectedText(), QStringLiteral("LIBXVID"));
    QCOMPARE(window.frameRate->Position(), 24);
}

// Checks the fixed look of both combo boxes on the default profile.
void TestPresets::presetListLook()
{
    PresetWindow window(ProgramFolder::defaultProfile());
    TMultiColComboBox* presets = window.presets;
    QVERIFY(!presets->CanEdit());
    QCOMPARE(presets->Indent(), 1);
    QCOMPARE(presets->ItemHeight(), 13);
    QCOMPARE(presets->DropDownCount(), 30);
    QCOMPARE(presets->DroppedWidth(), 670);
    QCOMPARE(presets->TargetColumn(), 0);

    // The column widths add up to 180 + 7×60 + 70 = 670, the dropped width checked above.
    const int widths[] = {180, 60, 60, 70, 60, 60, 60, 60, 60};
    const TColor colours[] = {RGB(255, 255, 255), RGB(240, 240, 240), RGB(255, 196, 255),
                              RGB(255, 196, 255), RGB(255, 196, 255), RGB(255, 196, 255),
                              RGB(196, 255, 255), RGB(196, 255, 255), RGB(196, 255, 255)};
    // Row 0 is the header row, split the same way as a preset line; its first title is empty.
    const QStringList titles = SplitFields(presetHeaderRow());
    QCOMPARE(presets->Columns()->Count(), 9);
    for (int k = 0; k < 9; ++k) {
        const TCBColumn* column = presets->Columns()->GetItem(k);
        QCOMPARE(column->Width(), widths[k]);
        QCOMPARE(column->Color(), colours[k]);
        QCOMPARE(column->Alignment(), TCBColumn::taLeftJustify);
        QCOMPARE(column->Font().family(), QString::fromUtf8("ＭＳ Ｐゴシック"));
        QCOMPARE(column->Font().pixelSize(), 11);
        QCOMPARE(column->FontColor(), RGB(70, 70, 70));
        QVERIFY(!column->ParentColor());
        QVERIFY(!column->ParentFont());
        // Row 0 shows each column's title in that column.
        presets->setTargetColumn(k);
        QCOMPARE(presets->GetColumnText(0), titles.value(k));
    }
    QCOMPARE(titles.first(), QString());
    QCOMPARE(titles.size(), 9);

    TMultiColComboBox* codecs = window.codecs;
    QVERIFY(!codecs->CanEdit());
    QVERIFY(codecs->isHidden());
    QCOMPARE(codecs->Items(), (QStringList{"LIBXVID", "LIBX264"}));
    QCOMPARE(codecs->Columns()->Count(), 2);
    QCOMPARE(codecs->Columns()->GetItem(0)->Width(), 112);
    QCOMPARE(codecs->Columns()->GetItem(0)->Color(), RGB(255, 255, 255));
    QCOMPARE(codecs->Columns()->GetItem(1)->Width(), 160);
    QCOMPARE(codecs->Columns()->GetItem(1)->Color(), RGB(240, 240, 240));
}

// Bytes are read as UTF-8 with or without a byte-order mark, otherwise as Shift-JIS. CR, LF and CR
// LF each end a line, and a final break adds no extra line. A line is cut to 4,095 characters.
void TestPresets::presetFileRows_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    const QString x4095(4095, QLatin1Char('x'));

    QTest::newRow("utf-8, LF") << QByteArray("a,1\nb,2\n") << QStringList{"a,1", "b,2"};
    QTest::newRow("shift-jis, CR LF") << QByteArray("\x93\xae\x89\xe6,mp4\r\n") << QStringList{u("動画,mp4")};
    QTest::newRow("utf-8 with byte-order mark")
        << QByteArray("\xEF\xBB\xBF\xE5\x8B\x95,mp4\r\nb") << QStringList{u("動,mp4"), "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("mixed line ends and an empty line") << QByteArray("a\r\n\nb\rc") << QStringList{"a", "", "b", "c"};
    QTest::newRow("no final line break") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("empty last line") << QByteArray("a\n\n") << QStringList{"a", ""};
    QTest::newRow("only a line break") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("4,095 characters kept whole") << x4095.toLatin1() << QStringList{x4095};
    QTest::newRow("4,096 characters cut to 4,095") << (x4095 + "y").toLatin1() << QStringList{x4095};
    QTest::newRow("100,000-character line")
        << (QByteArray(100000, 'z') + "\r\nnext") << QStringList{QString(4095, QLatin1Char('z')), "next"};
    // The 4,094 x's plus the two UTF-16 units of the character would make 4,096, so the character
    // is dropped whole rather than split, together with the z after it.
    QTest::newRow("character outside the basic plane at the cut")
        << (QString(4094, QLatin1Char('x')) + u("𠮷z")).toUtf8() << QStringList{QString(4094, QLatin1Char('x'))};
}

// Items are the header row followed by one row per line. Nothing is chosen after loading, and each
// row's own text is the first field of its line.
void TestPresets::presetFileRows()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    PresetWindow window(bytes);
    QCOMPARE(window.presets->Items(), QStringList{presetHeaderRow()} + lines);
    QCOMPARE(window.presets->ItemIndex(), -1);
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(window.presets->OwnText(i + 1), FieldOf(lines.at(i), 0));
}

void TestPresets::badPresetFileStillOpens_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A rows value of -1 skips the row-count check.
    QTest::addColumn<int>("rows"); // -1: whatever the file gives

    QByteArray garbage;
    // A fixed seed gives the same 65,536 bytes on every run.
    quint32 seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 24));
    }
    QByteArray many;
    for (int i = 0; i < 10000; ++i)
        many += "Preset " + QByteArray::number(i) + ",mp4,640x480,X264,30fps,1024kbps,aac,44100Hz,128kbps\r\n";

    QTest::newRow("binary garbage") << garbage << -1;
    QTest::newRow("neither utf-8 nor shift-jis") << QByteArray("\xff\xfe\xfd,\x80\xa0\r\n\xfc") << -1;
    QTest::newRow("unterminated quote")
        << QByteArray("\"abc,mp4,640x480,X264,30fps,1024kbps,aac,44100Hz,128kbps\r\nok,mp4\r\n") << 3;
    // The explicit length keeps the bytes after the NUL in the array.
    QTest::newRow("NUL bytes") << QByteArray("a\0b,mp4,640x480\r\n", 17) << 2;
    QTest::newRow("100,000-character line") << QByteArray(100000, ',') << 2;
    // A file holding only a byte-order mark gives no lines, so only the header row remains.
    QTest::newRow("byte-order mark only") << QByteArray("\xEF\xBB\xBF") << 1;
    QTest::newRow("10,000 presets") << many << 10001;
}

// Any file must load, draw its open list, and survive applying row 1. Whether the apply succeeds
// is not checked, but every box it raises must be a conversion error.
void TestPresets::badPresetFileStillOpens()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, rows);
    ModalBoxRecorder boxes;
    PresetWindow window(bytes);
    if (rows >= 0)
        QCOMPARE(window.presets->count(), rows);

    window.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
    // The open list draws its rows; choosing the first preset works or reports.
    window.presets->showPopup();
    QTRY_VERIFY(window.presets->view()->isVisible());
    QVERIFY(!window.presets->view()->grab().isNull());
    window.presets->hidePopup();
    window.presets->setItemIndex(1);
    window.apply();
    QVERIFY(!window.form->grab().isNull());
    for (const QString& text : boxes.texts())
        QVERIFY2(text.endsWith(QString::fromUtf8("は整数ではありません.")), qPrintable(text));
}

// The row name gives whether the program folder carries the "installed" marker and whether the
// user's config folder holds profile.txt.
void TestPresets::presetsOfTheUser_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("userFile");
    QTest::addColumn<QString>("firstPreset");
    QTest::newRow("installed, with presets of the user's") << true << true << "Mine";
    QTest::newRow("installed, none of the user's") << true << false << "Shipped";
    QTest::newRow("portable, the user's file aside") << false << true << "Shipped";
}

void TestPresets::presetsOfTheUser()
{
    QFETCH(bool, installed);
    QFETCH(bool, userFile);
    QFETCH(QString, firstPreset);
    UserFolders user;
    ProgramFolder folder;
    folder.writeProfile("Shipped,mp4,640x480,X264,30fps,1024kbps,aac,44100Hz,128kbps\r\n");
    // With the marker, the user's profile.txt replaces the program folder's profile. Without the
    // marker, the program folder's profile is used even when the user's file exists.
    if (installed)
        folder.writeFile(QStringLiteral("installed"), QByteArray());
    if (userFile) {
        QVERIFY(QDir().mkpath(user.configFolder()));
        QFile own(user.configFolder() + QStringLiteral("/profile.txt"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("Mine,mkv,1280x720,X264,24fps,4000kbps,aac,48000Hz,192kbps\n");
    }
    TMainForm1 form(folder.programFile());
    auto* presets = form.findChild<TMultiColComboBox*>(QStringLiteral("C2_00"));
    // Two rows: the header and the single preset from whichever file was read.
    QCOMPARE(presets->count(), 2);
    QCOMPARE(presets->OwnText(1), firstPreset);
}

KAVETTA_TEST_MAIN(TestPresets)
#include "test_presets.moc"
