/*
 * Tests how the main window reads its settings file at first activation, shows the values on its
 * controls and writes them back when closed with Button1. Each test gets a fresh program folder
 * from init that holds the five presets in kFivePresets. Most tests write a Tolvane.ini by hand,
 * build a TMainForm1, activate it and compare what the controls show (through screenOf and
 * Screen::describe) or the exact bytes a close leaves. Other tests cover the free functions
 * directly: window placement, settings file location and default save folder. Two tests start
 * separate probe processes to check locking when two writers race or one is killed.
 */
#include "browse_edit.h"
#include "digit_bar.h"
#include "file_bytes.h"
#include "file_names.h"
#include "files.h"
#include "ini_file.h"
#include "main_form.h"
#include "main_window_geometry.h"
#include "multi_col_combo.h"
#include "profile_file.h"
#include "program_folder.h"
#include "recorders.h"
#include "settings.h"
#include "spin_edit.h"
#include "temp_tree.h"
#include "test_main.h"
#include "user_folders.h"
#include "window_events.h"

#include <QCheckBox>
#include <QProcess>
#include <QSlider>
#include <QtTest>

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Five presets whose values all differ from the window's start values and from each other.
const QByteArray kFivePresets("\"First\",mp4,640x480,X264,20fps,1500kbps,aac,48000Hz,96kbps\r\n"
                              "\"Second\",avi,1280x720,XVID,25fps,4000kbps,libmp3lame,24000Hz,160kbps\r\n"
                              "\"Third\",mp4,1920x1080,X264,50fps,8000kbps,aac,44100Hz,192kbps\r\n"
                              "\"Fourth\",mp4,720x480,X264,15fps,800kbps,aac,48000Hz,64kbps\r\n"
                              "\"Fifth\",mp4,960x720,X264,24fps,3000kbps,aac,44100Hz,256kbps\r\n");

// What the window shows of the stored values.
struct Screen
{
    // Start values with no settings file: preset row 1 and the first preset's 20 fps, 1500 kbps
    // and 96 kbps; sampleRate and size are slider positions, not Hz or pixels.
    QPoint position = MainWindowGeometry::kDefaultPosition;
    int preset = 1;
    int frameRate = 20;
    int videoBitRate = 1500;
    int sampleRate = 0;
    int audioBitRate = 96;
    int size = 0;
    // Placeholder screenOf puts in for the program's own folder, so rows compare the same whatever
    // temporary path the folder has.
    QString folder = QStringLiteral("<program folder>");
    bool twoPass = false;
    bool thumbnail = true;
    bool secondEnabled = true;
    int second = 1;

    // Folds every field into one string, so a failed QCOMPARE prints all the values at once rather
    // than just the first one that differs.
    QString describe() const
    {
        return QStringLiteral("at %1,%2 preset %3 values %4 %5 %6 %7 %8 folder %9 two-pass %10 thumbnail %11 "
                              "second %12 %13")
            .arg(position.x())
            .arg(position.y())
            .arg(preset)
            .arg(frameRate)
            .arg(videoBitRate)
            .arg(sampleRate)
            .arg(audioBitRate)
            .arg(size)
            .arg(folder)
            .arg(twoPass)
            .arg(thumbnail)
            .arg(second)
            .arg(secondEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"));
    }
};

// Looks a control up by object name; a missing name stops the whole run with qFatal rather than
// giving a null pointer to dereference.
template <typename T> T* child(QWidget& form, const char* name)
{
    auto* widget = form.findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

Screen screenOf(TMainForm1& form)
{
    Screen screen;
    screen.position = form.pos();
    screen.preset = child<TMultiColComboBox>(form, "C2_00")->ItemIndex();
    screen.frameRate = child<TDigitBar>(form, "DigitBar1")->Position();
    screen.videoBitRate = child<TDigitBar>(form, "DigitBar2")->Position();
    screen.sampleRate = child<QSlider>(form, "TrackBar1")->value();
    screen.audioBitRate = child<TDigitBar>(form, "DigitBar3")->Position();
    screen.size = child<QSlider>(form, "TrackBar2")->value();
    screen.folder = child<TLMDBrowseEdit>(form, "C1_03")->Text();
    // The default folder is the program folder's path, which changes each run, so it is replaced
    // by the same placeholder Screen uses.
    if (screen.folder == form.ApplicationDirectory())
        screen.folder = QStringLiteral("<program folder>");
    screen.twoPass = child<QCheckBox>(form, "CheckBox1")->isChecked();
    screen.thumbnail = child<QCheckBox>(form, "CheckBox2")->isChecked();
    auto* second = child<TLMDSpinEdit>(form, "SpinEdit1");
    screen.secondEnabled = second->isEnabled();
    screen.second = second->Value();
    return screen;
}

// The tests below rely on this click both hiding the window and writing the settings file.
void closeWithTheCross(TMainForm1& form)
{
    QTest::mouseClick(child<QWidget>(form, "Button1"), Qt::LeftButton);
}

} // namespace

// Lets Screen be a QTest data column.
Q_DECLARE_METATYPE(Screen)

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void settingsShownAtFirstActivation_data();
    void settingsShownAtFirstActivation();
    void reachablePosition_data();
    void reachablePosition();
    void roundTripThroughCloseAndRestart();
    void foreignContentKeptByteForByte();
    void settingsFileWrittenOnWindows();
    void saveFolderAcrossEncodings_data();
    void saveFolderAcrossEncodings();
    void failedWriteStillCloses();
    void twoCopiesClosingAtOnce();
    void lockLeftByAKilledCopy();
    void presetKeptByName_data();
    void presetKeptByName();
    void saveFolderOfAnyBytes_data();
    void saveFolderOfAnyBytes();
    void fileLocation();
    void defaultSaveFolder_data();
    void defaultSaveFolder();
    void installedProgramSavesToTheVideosFolder();

private:
    // Replaced in init before every test, which destroys the previous test's folder.
    std::unique_ptr<ProgramFolder> m_folder;
};

// Runs before each test function and each data row, so every case starts from a folder with only
// the five presets and no settings file.
void TestSettings::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    m_folder->writeProfile(kFivePresets);
}

void TestSettings::settingsShownAtFirstActivation_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no settings file at all
    QTest::addColumn<Screen>("expected");

    const Screen first;
    Screen second = first;
    // Preset 2 ("Second") brings its own values onto the bars: 25 fps, 4000 kbps, 160 kbps, sample
    // rate slider position 2 and size position 4.
    second.preset = 2;
    second.frameRate = 25;
    second.videoBitRate = 4000;
    second.sampleRate = 2;
    second.audioBitRate = 160;
    second.size = 4;

    QTest::newRow("no file") << QByteArray() << first;
    QTest::newRow("empty file") << QByteArray("") << first;
    // Row 0 of the preset list is its header, so C0=0 is treated like any out-of-range row and
    // leaves the default preset 1.
    QTest::newRow("C0=0 is the header row") << QByteArray("[SET1]\nC0=0\n") << first;
    QTest::newRow("C0=-1") << QByteArray("[SET1]\nC0=-1\n") << first;
    QTest::newRow("C0=99") << QByteArray("[SET1]\nC0=99\n") << first;
    QTest::newRow("C0=2") << QByteArray("[SET1]\nC0=2\n") << second;
    Screen fifteen = second;
    fifteen.frameRate = 15;
    // A key after C0 overrides the value the preset put on its bar: the frame rate is 15 here, not
    // the preset's 25.
    QTest::newRow("C0=2 and C1=15") << QByteArray("[SET1]\nC0=2\nC1=15\n") << fifteen;
    Screen noThumbnail = first;
    noThumbnail.thumbnail = false;
    // Turning the thumbnail box off also disables the second spin edit.
    noThumbnail.secondEnabled = false;
    QTest::newRow("C13=0") << QByteArray("[SET2]\nC13=0\n") << noThumbnail;
    // An empty save folder falls back to the default rather than showing an empty field.
    QTest::newRow("empty C11") << QByteArray("[SET2]\nC11=\n") << first;
    Screen folder = first;
    folder.folder = QStringLiteral("/media/x");
    // The trailing separator is dropped: "/media/x/" shows as "/media/x".
    QTest::newRow("C11 with a trailing separator") << QByteArray("[SET2]\nC11=/media/x/\n") << folder;
    // A save folder read from a Shift-JIS line is the folder of the text it holds, as on Windows;
    // a line that reads as no text gives the default instead.
    Screen shiftJis = first;
    shiftJis.folder = QString::fromUtf8("/srv/動画");
    QTest::newRow("C11 in Shift-JIS") << QByteArray("[SET2]\r\nC11=/srv/\x93\xae\x89\xe6\r\n") << shiftJis;
    Screen amongUtf8 = shiftJis;
    amongUtf8.twoPass = true;
    // Encoding is judged line by line: the UTF-8 comment and C10 lines do not stop C11 from being
    // read as Shift-JIS, and C12 after it still applies.
    QTest::newRow("C11 in Shift-JIS among UTF-8 lines")
        << QByteArray("; \xe8\xa8\xad\xe5\xae\x9a\n[SET2]\nC10=\xe5\x8b\x95\nC11=/srv/\x93\xae\x89\xe6\nC12=1\n")
        << amongUtf8;
    Screen undecodable = first;
    undecodable.twoPass = true;
    // The bad folder line gives the default folder, yet C12=1 on the next line is still read.
    QTest::newRow("C11 neither UTF-8 nor Shift-JIS") << QByteArray("[SET2]\nC11=/srv/\xff\nC12=1\n") << undecodable;
    Screen necSelected = undecodable;
    necSelected.folder = QString::fromUtf8("/srv/纊");
    // Codes outside the base Shift-JIS table still decode when they form valid text.
    QTest::newRow("C11 an NEC-selected Shift-JIS code")
        << QByteArray("[SET2]\nC11=/srv/\xed\x40\nC12=1\n") << necSelected;
    Screen sampleRate = first;
    sampleRate.sampleRate = 2;
    // The integer reading accepts a 0x prefix, so 0x2 gives slider position 2; letters alone give
    // the default.
    QTest::newRow("C3=0x2") << QByteArray("[SET1]\nC3=0x2\n") << sampleRate;
    QTest::newRow("C3=abc") << QByteArray("[SET1]\nC3=abc\n") << first;

    Screen all;
    all.position = QPoint(100, 50);
    all.preset = 3;
    all.frameRate = 12;
    all.videoBitRate = 9000;
    all.sampleRate = 1;
    all.audioBitRate = 200;
    all.size = 5;
    all.folder = QString::fromUtf8("/home/u/動画");
    all.twoPass = true;
    all.thumbnail = true;
    all.second = 45;
    // Key map as read: M_LEFT/M_TOP position, C0 preset row, C1 frame rate, C2 video bit rate, C3
    // sample rate position, C4 audio bit rate, C5 size position, C11 folder, C12 two-pass, C13
    // thumbnail, C14 second.
    QTest::newRow("every key") << QByteArray("[SET]\nM_LEFT=100\nM_TOP=50\n[SET1]\nC0=3\nC1=12\nC2=9000\nC3=1\n"
                                             "C4=200\nC5=5\n[SET2]\nC11=/home/u/\xe5\x8b\x95\xe7\x94\xbb\n"
                                             "C12=1\nC13=1\nC14=45\n")
                               << all;

    // The controls keep their ranges; any non-zero number turns a box on.
    Screen clamped = first;
    // Worked clamps: C1=99 becomes the maximum 60, C2=1 the minimum 512, C3=7 becomes 2, C4=-5
    // becomes 64, C5=9 becomes 5, C14=99 becomes 60, and C12=-2 ticks two-pass.
    clamped.frameRate = 60;
    clamped.videoBitRate = 512;
    clamped.sampleRate = 2;
    clamped.audioBitRate = 64;
    clamped.size = 5;
    clamped.twoPass = true;
    clamped.second = 60;
    QTest::newRow("values out of range") << QByteArray("[SET1]\nC1=99\nC2=1\nC3=7\nC4=-5\nC5=9\n"
                                                       "[SET2]\nC12=-2\nC14=99\n")
                                         << clamped;

    // Bad values: each gives what the framework's integer conversion reads in it, or the default.
    Screen bad = first;
    // Worked cases: C0 overflows int and keeps row 1; " 12 " is trimmed to 12; "0x" and an empty
    // C4 keep their defaults; C5 has no '=' and is skipped; "1x" leaves the thumbnail at its
    // default; "7" in quotes reads as 7.
    bad.frameRate = 12;
    bad.videoBitRate = 512; // -0x10 is -16, brought up to the minimum
    bad.second = 7;
    QTest::newRow("bad values") << QByteArray("[SET1]\nC0=99999999999999999999\nC1= 12 \nC2=-0x10\nC3=0x\n"
                                              "C4=\nC5\n[SET2]\nC13=1x\nC14=\"7\"\n")
                                << bad;
    Screen duplicates = first;
    // Section and key names match regardless of case, and the first occurrence wins: c1=10 beats
    // C1=11, and C2=600 beats 700. The repeated [SET1] is not read at all, so its C3=2 does not
    // show.
    duplicates.frameRate = 10;
    duplicates.videoBitRate = 600;
    QTest::newRow("duplicate sections and keys")
        << QByteArray("[set1]\nc1=10\nC1=11\nC2=600\n[SET1]\nC2=700\nC3=2\n") << duplicates;
    QByteArray binary;
    // Eight kilobytes of arbitrary bytes must read as no settings, with no message box.
    for (int i = 0; i < 8192; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    QTest::newRow("binary file") << binary << first;
    // A 1 MB folder value shows cut to 2047 characters, and the C12 line after it is still read.
    QTest::newRow("1 MB value") << "[SET2]\nC11=" + QByteArray(1024 * 1024, 'x') + "\nC12=1\n"
                                << [&] {
                                       Screen long_ = first;
                                       long_.folder = QString(2047, QLatin1Char('x'));
                                       long_.twoPass = true;
                                       return long_;
                                   }();

    Screen offScreen = first;
    // A position from which no part of the header is on a screen falls back to the default
    // position.
    QTest::newRow("header off every screen") << QByteArray("[SET]\nM_LEFT=-5000\nM_TOP=300\n") << offScreen;
    Screen edge = first;
    // Even a corner of the header left on screen is enough to keep the stored position.
    edge.position = QPoint(-390, -24);
    QTest::newRow("a corner of the header on screen") << QByteArray("[SET]\nM_LEFT=-390\nM_TOP=-24\n") << edge;
}

void TestSettings::settingsShownAtFirstActivation()
{
    QFETCH(QByteArray, ini);
    QFETCH(Screen, expected);
    // A null row means no file is written, so the window starts with no settings file at all.
    if (!ini.isNull())
        m_folder->writeFile(QStringLiteral("Tolvane.ini"), ini);
    ModalBoxRecorder boxes;
    TMainForm1 form(m_folder->programFile());
    activate(&form);
    QCOMPARE(form.Tag(), 1);
    // None of these files, however malformed, may raise a message box while being read.
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(screenOf(form).describe(), expected.describe());
    // The hint follows the folder, as after any change of it.
    QCOMPARE(child<TLMDBrowseEdit>(form, "C1_03")->toolTip(), child<TLMDBrowseEdit>(form, "C1_03")->Text());
    // Reading changes nothing in the file, and makes none.
    QCOMPARE(QFile::exists(m_folder->filePath(QStringLiteral("Tolvane.ini"))), !ini.isNull());
}

void TestSettings::reachablePosition_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::addColumn<QPoint>("placed");

    using namespace MainWindowGeometry;
    const int width = kSize.width();
    QTest::newRow("on the first screen") << QPoint(100, 100) << QPoint(100, 100);
    QTest::newRow("on the second screen") << QPoint(2500, 600) << QPoint(2500, 600);
    // With screens at 0..1919 and 1920..3199 horizontally, x = 1 - width leaves the window's
    // column 0 on the first screen; x = -width leaves none.
    QTest::newRow("one column of the header at the left") << QPoint(1 - width, 10) << QPoint(1 - width, 10);
    QTest::newRow("wholly left") << QPoint(-width, 10) << kDefaultPosition;
    QTest::newRow("one row of the header at the top") << QPoint(10, 1 - kHeaderHeight) << QPoint(10, 1 - kHeaderHeight);
    QTest::newRow("wholly above") << QPoint(10, -kHeaderHeight) << kDefaultPosition;
    // y = 1080 is just past the first screen's bottom, and x = 100 lies left of the second
    // screen's 1920, so no screen holds the header.
    QTest::newRow("below the first, beside the second") << QPoint(100, 1080) << kDefaultPosition;
    // The second screen starts at y = 200, so a header ending at row 199 lies wholly above it, and
    // x = 2500 is past the first screen.
    QTest::newRow("header above the second screen") << QPoint(2500, 200 - kHeaderHeight) << kDefaultPosition;
    // 3200 is the second screen's right edge (1920 + 1280), so the window's left column is off
    // every screen.
    QTest::newRow("wholly right") << QPoint(3200, 500) << kDefaultPosition;
    // Extreme coordinates must not overflow into a reachable answer.
    QTest::newRow("far off") << QPoint(2147483647, -2147483647 - 1) << kDefaultPosition;
}

void TestSettings::reachablePosition()
{
    QFETCH(QPoint, stored);
    QFETCH(QPoint, placed);
    // Two screens of different sizes, the second shifted 200 pixels down, so the tests can probe
    // gaps between them.
    const QList<QRect> screens{{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
    const int width = MainWindowGeometry::kSize.width();
    QCOMPARE(reachableWindowPosition(stored, width, screens), placed);
    QCOMPARE(reachableWindowPosition(stored, width, {}), stored); // no screen known: nothing to judge by
}

void TestSettings::roundTripThroughCloseAndRestart()
{
    const QString ini = m_folder->filePath(QStringLiteral("Tolvane.ini"));
    Screen changed;
    {
        TMainForm1 form(m_folder->programFile());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        activate(&form);
        form.move(140, 60);
        auto* presets = child<TMultiColComboBox>(form, "C2_00");
        // The preset is applied before the bars are set, so C2_00Change brings in Fourth's values
        // first and the later setPosition calls are not overwritten by them.
        presets->setItemIndex(4);
        form.C2_00Change();
        child<TDigitBar>(form, "DigitBar1")->setPosition(33);
        child<TDigitBar>(form, "DigitBar3")->setPosition(300);
        child<QSlider>(form, "TrackBar1")->setValue(1);
        child<TLMDBrowseEdit>(form, "C1_03")->setText(QString::fromUtf8("/srv/動画/"));
        // A real click rather than setChecked, so whatever the box's click handler does runs too.
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton, {}, QPoint(6, 6));
        child<TLMDSpinEdit>(form, "SpinEdit1")->setValue(7);
        // The spin edit gets 7 before the thumbnail box is turned off; the written file shows
        // C14=7 kept even though the control ends up disabled.
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox2"), Qt::LeftButton, {}, QPoint(6, 6));
        changed = screenOf(form);
        QCOMPARE(changed.position, QPoint(140, 60));
        QCOMPARE(changed.folder, QString::fromUtf8("/srv/動画"));
        QVERIFY(changed.twoPass && !changed.thumbnail && !changed.secondEnabled);

        closeWithTheCross(form);
        QVERIFY(!form.isVisible());
    }
    // With no file before, sections come in the order SET, SET1, SET2 with LF line breaks. C0Name
    // follows C0 with the preset's name, and C2=800 and C5=3 come from Fourth.
    const QByteArray written("[SET]\nM_LEFT=140\nM_TOP=60\n"
                             "[SET1]\nC0=4\nC0Name=Fourth\nC1=33\nC2=800\nC3=1\nC4=300\nC5=3\n"
                             "[SET2]\nC11=/srv/\xe5\x8b\x95\xe7\x94\xbb\nC12=1\nC13=0\nC14=7\n");
    QCOMPARE(readBack(ini), written);

    // A second window reading the written file must show exactly what the first one showed before
    // closing.
    TMainForm1 again(m_folder->programFile());
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    activate(&again);
    QCOMPARE(screenOf(again).describe(), changed.describe());

    // Closing unchanged leaves the file as it is.
    closeWithTheCross(again);
    QCOMPARE(readBack(ini), written);
}

void TestSettings::foreignContentKeptByteForByte()
{
    // Comments, a foreign section, an unknown key among ours, keys in another order and letter
    // case, Shift-JIS text, mixed line breaks and no break at the end.
    const QByteArray before("; Kavetta \x90\xdd\x92\xe8\r\n"
                            "[Other]\r\n"
                            "C0=7\r\n"
                            "\r\n"
                            "[set1]\r\n"
                            "c5=2\r\n"
                            "Extra=keep me\r\n"
                            "C0=1\n"
                            "\r\n"
                            "[SET]\r\n"
                            "M_TOP=10\r\n"
                            "M_LEFT=10\r\n"
                            "; end");
    // Expected result after the close: keys already present are updated in place with their own
    // spelling (c5), unknown keys and comments stay, missing SET1 keys are added after the
    // section's last line, and the absent [SET2] section is appended at the end, all with CR LF.
    m_folder->writeFile(QStringLiteral("Tolvane.ini"), before);
    {
        TMainForm1 form(m_folder->programFile());
        activate(&form);
        form.move(30, 40);
        // Changing the size from the file's c5=2 to 0 makes the rewrite visible in the existing
        // lowercase key.
        child<QSlider>(form, "TrackBar2")->setValue(0);
        closeWithTheCross(form);
    }
    const QByteArray after("; Kavetta \x90\xdd\x92\xe8\r\n"
                           "[Other]\r\n"
                           "C0=7\r\n"
                           "\r\n"
                           "[set1]\r\n"
                           "c5=0\r\n"
                           "Extra=keep me\r\n"
                           "C0=1\n"
                           "C0Name=First\r\n"
                           "C1=20\r\n"
                           "C2=1500\r\n"
                           "C3=0\r\n"
                           "C4=96\r\n"
                           "\r\n"
                           "[SET]\r\n"
                           "M_TOP=40\r\n"
                           "M_LEFT=30\r\n"
                           "; end\r\n"
                           "[SET2]\r\n"
                           "C11=" +
                           m_folder->path().toUtf8() +
                           "\r\n"
                           "C12=0\r\n"
                           "C13=1\r\n"
                           "C14=1\r\n");
    // The original LF after C0=1 is kept, and "; end" gains a CR LF only because lines now follow
    // it.
    QCOMPARE(readBack(m_folder->filePath(QStringLiteral("Tolvane.ini"))), after);
}

void TestSettings::settingsFileWrittenOnWindows()
{
    // As settings files written on Windows have it: Shift-JIS, CR LF. The folder's name holds characters whose
    // second byte is a backslash (ソ, 表).
    const QByteArray shiftJisFolder("D:\\\x83\x5c\x83\x74\x83\x67\\\x95\x5c");
    // The C11 bytes include backslashes as second bytes of double-byte characters, which must not
    // be read as path separators.
    m_folder->writeFile(QStringLiteral("Tolvane.ini"), "[SET]\r\nM_LEFT=300\r\nM_TOP=200\r\n"
                                                       "[SET1]\r\nC0=5\r\nC1=24\r\nC2=3000\r\nC3=1\r\n"
                                                       "C4=256\r\nC5=1\r\n"
                                                       "[SET2]\r\nC11=" +
                                                           shiftJisFolder + "\r\nC12=1\r\nC13=0\r\nC14=10\r\n");
    TMainForm1 form(m_folder->programFile());
    activate(&form);
    Screen expected;
    expected.position = QPoint(300, 200);
    expected.preset = 5;
    expected.frameRate = 24;
    expected.videoBitRate = 3000;
    expected.sampleRate = 1;
    expected.audioBitRate = 256;
    expected.size = 1;
    // The folder is the text the line holds, as the program on Windows saw it.
    expected.folder = QString::fromUtf8("D:\\ソフト\\表");
    expected.twoPass = true;
    expected.thumbnail = false;
    expected.secondEnabled = false;
    expected.second = 10;
    QCOMPARE(screenOf(form).describe(), expected.describe());

    // Written back, the file keeps its line breaks and the folder its text, now in UTF-8.
    closeWithTheCross(form);
    // Only C11 is re-encoded; the CR LF breaks around it stay as they were.
    QVERIFY(readBack(m_folder->filePath(QStringLiteral("Tolvane.ini")))
                .contains("\r\nC11=D:\\\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88\\\xe8\xa1\xa8\r\nC12=1\r\n"));
    TMainForm1 again(m_folder->programFile());
    activate(&again);
    QCOMPARE(child<TLMDBrowseEdit>(again, "C1_03")->Text(), expected.folder);
    // Changing the folder makes the second close rewrite C11 in UTF-8; C0Name=Fifth is appended
    // after C5, the last key of [SET1].
    child<TLMDBrowseEdit>(again, "C1_03")->setText(QString::fromUtf8("/home/u/表"));
    closeWithTheCross(again);
    QCOMPARE(
        readBack(m_folder->filePath(QStringLiteral("Tolvane.ini"))),
        QByteArray(
            "[SET]\r\nM_LEFT=300\r\nM_TOP=200\r\n[SET1]\r\nC0=5\r\nC1=24\r\nC2=3000\r\nC3=1\r\n"
            "C4=256\r\nC5=1\r\nC0Name=Fifth\r\n[SET2]\r\nC11=/home/u/\xe8\xa1\xa8\r\nC12=1\r\nC13=0\r\nC14=10\r\n"));
}

void TestSettings::saveFolderAcrossEncodings_data()
{
    // "<tmp>" stands for a temporary folder's path. The file before (null: none), the folder the
    // window shows, the folder typed before the close (null: the one shown), the lines the close
    // leaves for it (without a mark unless they name one) and what must stay of the file before.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("kept");
    // The same folder as UTF-8 bytes, then as Shift-JIS bytes; the rows compare them as raw bytes.
    const QByteArray japanese("/home/u/\xe4\xbf\x9d\xe5\xad\x98\xe5\x85\x88/\xe5\x8b\x95\xe7\x94\xbb"); // 保存先/動画
    const QByteArray japaneseShiftJis("/home/u/\x95\xdb\x91\xb6\x90\xe6/\x93\xae\x89\xe6");
    const QByteArray replacement("\xef\xbf\xbd");               // U+FFFD
    const QByteArray shiftJisComment("; \x90\xdd\x92\xe8\r\n"); // "; 設定"

    // The Shift-JIS folder shows as the Japanese folder and is stored back as UTF-8, while the
    // start of the file stays as it was.
    QTest::newRow("written on Windows: Shift-JIS, CR LF")
        << "[SET]\r\nM_LEFT=300\r\n[SET2]\r\nC11=" + japaneseShiftJis + "\r\nC12=1\r\n"
        << japanese << QByteArray() << "\r\nC11=" + japanese + "\r\nC12=1\r\n"
        << QByteArray("[SET]\r\nM_LEFT=");
    // No file before; the typed folder cannot be held as text, so C11 gets one replacement
    // character per bad byte and C11Bytes keeps the bytes percent-escaped.
    QTest::newRow("a folder of the bytes ff fe")
        << QByteArray() << QByteArray("<program folder>") << QByteArray("<tmp>/\xff\xfe")
        << "\nC11=<tmp>/" + replacement.repeated(2) + "\nC11Bytes=<tmp>/%FF%FE\nC12=0\n"
        << QByteArray();
    QTest::newRow("UTF-8, a Japanese folder") << "[SET2]\nC11=" + japanese + "\nC12=1\n"
                                              << japanese << QByteArray() << "[SET2]\nC11=" + japanese + "\nC12=1\n"
                                              << QByteArray("[SET2]\nC11=");
    // The C11Bytes mark names a different folder than C11, so the window shows C11 and the close
    // writes no mark.
    QTest::newRow("a mark left stale by a hand edit")
        << "[SET2]\nC11=" + japanese + "\nC11Bytes=<tmp>/%FF%FE\nC12=1\n"
        << japanese << QByteArray() << "[SET2]\nC11=" + japanese + "\nC12=1\n"
        << QByteArray();
    QTest::newRow("Shift-JIS with a Shift-JIS comment")
        << shiftJisComment + "[SET2]\r\nC11=" + japaneseShiftJis + "\r\n"
        << japanese << QByteArray() << "\r\nC11=" + japanese + "\r\n"
        << shiftJisComment + "[SET2]\r\n";
    // A mark added to a Shift-JIS file still leaves the Shift-JIS comment line unchanged at the
    // start.
    QTest::newRow("Shift-JIS with a Shift-JIS comment, a folder of the bytes ff fe")
        << shiftJisComment + "[SET2]\r\nC11=" + japaneseShiftJis + "\r\n"
        << japanese << QByteArray("<tmp>/\xff\xfe")
        << "\r\nC11=<tmp>/" + replacement.repeated(2) + "\r\nC11Bytes=<tmp>/%FF%FE\r\n"
        << shiftJisComment + "[SET2]\r\n";
}

void TestSettings::saveFolderAcrossEncodings()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, kept);
    TempTree tree;
    // Creates a folder whose name is the raw bytes ff fe, which cannot be decoded as UTF-8.
    QVERIFY(tree.makeRaw("\xff\xfe/"));
    // The temporary root itself is plain, so its encoded name can be pasted into the expected
    // bytes.
    const QByteArray tmp = Platform::encodeFileName(tree.root()).value();
    const QString ini = m_folder->filePath(QStringLiteral("Tolvane.ini"));
    if (!before.isNull())
        m_folder->writeFile(QStringLiteral("Tolvane.ini"), before.replace("<tmp>", tmp));
    stored.replace("<tmp>", tmp);
    // Compares folders as file-system bytes rather than QString, so a folder that cannot be held
    // as text is still checked exactly; "?" marks one that cannot be encoded.
    const auto folderShown = [](TMainForm1& form) {
        const QString folder = child<TLMDBrowseEdit>(form, "C1_03")->Text();
        return folder == form.ApplicationDirectory() ? QByteArray("<program folder>")
                                                     : Platform::encodeFileName(folder).value_or("?");
    };
    ModalBoxRecorder boxes;
    {
        TMainForm1 form(m_folder->programFile());
        activate(&form);
        QCOMPARE(folderShown(form), shown);
        // A null typed value leaves the shown folder as it is for the close.
        if (!typed.isNull())
            child<TLMDBrowseEdit>(form, "C1_03")->setText(Platform::decodeFileName(typed.replace("<tmp>", tmp)));
        closeWithTheCross(form);
    }
    const QByteArray written = readBack(ini);
    QVERIFY2(written.contains(stored), written.constData());
    // A C11Bytes mark is written exactly when the row's expected lines contain one.
    QCOMPARE(written.contains("C11Bytes"), stored.contains("C11Bytes"));
    QVERIFY2(written.startsWith(kept), written.constData());

    // Read again: the same folder, byte for byte.
    TMainForm1 again(m_folder->programFile());
    activate(&again);
    // The second read must give back the typed bytes when a folder was typed, otherwise the folder
    // shown the first time.
    QCOMPARE(folderShown(again), typed.isNull() ? shown : typed);
    QCOMPARE(boxes.texts(), QStringList());
}

void TestSettings::twoCopiesClosingAtOnce()
{
    // Two copies of the program in one folder close at the same moment, each with a set of values
    // of its own (see settings_writer_probe.cpp), eight times over: each time the file holds one
    // copy's set whole, never keys of both, and what else it held stays byte for byte.
    UserFolders user; // what each copy keeps for its user goes to a scratch one
    // This program folder holds the probe program in place of the real one, next to the preset
    // file.
    ProgramFolder program{ProgramFolder::WithProfile{}};
    QVERIFY(QFile::copy(QStringLiteral(KAVETTA_SETTINGS_PROBE), program.programFile()));
    // A copied file may lack the execute bit; owner read, write and execute are set so it can
    // start.
    QVERIFY(QFile::setPermissions(program.programFile(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString ini = program.filePath(QStringLiteral("Tolvane.ini"));
    const QString go = program.filePath(QStringLiteral("go"));
    const QByteArray foreign("; \x90\xdd\x92\xe8\r\n[Other]\r\nM_LEFT=7\r\nC12=7\r\n\r\n");
    // The values each copy is expected to write, derived from its number: copy 2 gives position
    // 120,220 and second 12.
    const auto setOf = [](int copy) {
        return QStringLiteral("at %1,%2 two-pass %3 thumbnail %4 second %5")
            .arg(100 + 10 * copy)
            .arg(200 + 10 * copy)
            .arg(copy == 1)
            .arg(copy == 2)
            .arg(10 + copy);
    };
    // Reads the same fields back from the written bytes, using "?" for any missing key, so a file
    // mixing both copies' keys or missing one shows up as a mismatch.
    const auto setIn = [](const Platform::ProfileText& text) {
        const auto value = [&](const char* section, const char* key) {
            return text.value(QString::fromLatin1(section), QString::fromLatin1(key)).value_or(QStringLiteral("?"));
        };
        return QStringLiteral("at %1,%2 two-pass %3 thumbnail %4 second %5")
            .arg(value("SET", "M_LEFT"), value("SET", "M_TOP"), value("SET2", "C12"), value("SET2", "C13"),
                 value("SET2", "C14"));
    };

    // Eight rounds give the race more than one chance to interleave the two writers.
    for (int round = 0; round < 8; ++round) {
        // Each round starts from the same file: foreign lines, including M_LEFT and C12 under
        // [Other] that must not be taken for ours, plus a stale C12=5.
        program.writeFile(QStringLiteral("Tolvane.ini"), foreign + "[SET2]\r\nC12=5\r\n");
        QFile::remove(go);
        // mkfifo fails if the name exists, hence the remove just before.
        QVERIFY(::mkfifo(QFile::encodeName(go).constData(), 0600) == 0);
        std::array<QProcess, 2> copies;
        for (int copy = 1; copy <= 2; ++copy) {
            // Each copy creates a ready file once it is waiting; stale ones from the last round
            // are removed first.
            QFile::remove(go + QStringLiteral(".ready") + QString::number(copy));
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("KSETTINGS_COPY"), QString::number(copy));
            environment.insert(QStringLiteral("KSETTINGS_GO"), go);
            QProcess& process = copies[copy - 1];
            process.setProcessEnvironment(environment);
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.start(program.programFile(), QStringList());
        }
        // Both copies must be ready before the pipe is opened; otherwise one could start its write
        // well before the other.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(go + QStringLiteral(".ready1")) && QFile::exists(go + QStringLiteral(".ready2")), 60000);
        // Opening the pipe lets both copies go at once (it never blocks, being opened for reading too).
        const int pipe = ::open(QFile::encodeName(go).constData(), O_RDWR);
        QVERIFY(pipe >= 0);
        // Each copy must exit normally with code 0.
        for (QProcess& process : copies) {
            QVERIFY(process.waitForFinished(60000));
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
        }
        ::close(pipe);

        const QByteArray written = readBack(ini);
        // The foreign lines must still open the file unchanged.
        QVERIFY2(written.startsWith(foreign), written.constData());
        const QString set = setIn(Platform::ProfileText(written));
        QVERIFY2(set == setOf(1) || set == setOf(2), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(set)));
        // The last writer must remove its lock file.
        QVERIFY(!QFile::exists(ini + QStringLiteral(".lock")));
    }
}

void TestSettings::lockLeftByAKilledCopy()
{
    // A copy killed while writing its settings leaves its lock file behind. The next close takes
    // it for what it is at once: it writes the settings and its own lock goes again, where a lock
    // only written past would have stayed.
    const QString ini = m_folder->filePath(QStringLiteral("Tolvane.ini"));
    const QString lock = ini + QStringLiteral(".lock");
    m_folder->writeFile(QStringLiteral("Tolvane.ini"), "[SET]\r\nM_LEFT=1\r\nM_TOP=1\r\n");
    // The probe is told to take the lock and then signal that it holds it.
    QProcess killed;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KSETTINGS_HOLD_LOCK"), lock);
    killed.setProcessEnvironment(environment);
    killed.start(QStringLiteral(KAVETTA_SETTINGS_PROBE), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(lock + QStringLiteral(".ready")), 30000);
    // kill sends SIGKILL, so the probe gets no chance to remove its lock.
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFile::exists(lock));

    {
        TMainForm1 form(m_folder->programFile());
        activate(&form);
        form.move(50, 60);
        closeWithTheCross(form);
    }
    // The write went ahead despite the lock left behind, putting the new position in the existing
    // [SET] keys.
    QVERIFY2(readBack(ini).startsWith("[SET]\r\nM_LEFT=50\r\nM_TOP=60\r\n"), readBack(ini).constData());
    // The lock taken for this write was removed again.
    QVERIFY(!QFile::exists(lock));
}

void TestSettings::presetKeptByName_data()
{
    QTest::addColumn<QByteArray>("presets"); // the preset file at the next start
    QTest::addColumn<QByteArray>("values");  // the [SET1] keys of the settings file
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("frameRate");
    const QByteArray added("\"Added\",mp4,640x480,X264,12fps,500kbps,aac,48000Hz,64kbps\r\n");
    // Fourth moves from row 4 to 5, and its 15 fps shows, so the stored name wins over the stored
    // row.
    QTest::newRow("a line added above it") << added + kFivePresets << QByteArray("C0=4\nC0Name=Fourth\n") << 5 << 15;
    QTest::newRow("a line removed above it")
        << kFivePresets.mid(kFivePresets.indexOf('\n') + 1) << QByteArray("C0=4\nC0Name=Fourth\n") << 3 << 15;
    // No preset named Gone exists, so row 4 is used, which here is Fourth again.
    QTest::newRow("renamed since: the row") << kFivePresets << QByteArray("C0=4\nC0Name=Gone\n") << 4 << 15;
    // With no name, row 4 is taken as stored; after the added line that is Third, hence 50 fps.
    QTest::newRow("no name stored: the row") << added + kFivePresets << QByteArray("C0=4\n") << 4 << 50;
    QTest::newRow("an empty name: the row") << added + kFivePresets << QByteArray("C0=4\nC0Name=\n") << 4 << 50;
    // The stored row 6 holds the name, so that copy (16 fps) is chosen rather than the first
    // Fourth.
    QTest::newRow("a name twice: the row that holds it")
        << kFivePresets + "\"Fourth\",mp4,720x480,X264,16fps,800kbps,aac,48000Hz,64kbps\r\n"
        << QByteArray("C0=6\nC0Name=Fourth\n") << 6 << 16;
    // Row 4 is now Third, not Fourth, so the first row named Fourth is taken: row 5 at 15 fps.
    QTest::newRow("a name twice, the row moved: the first")
        << added + kFivePresets + "\"Fourth\",mp4,720x480,X264,16fps,800kbps,aac,48000Hz,64kbps\r\n"
        << QByteArray("C0=4\nC0Name=Fourth\n") << 5 << 15;
    // The stored name is trimmed before matching, and the match overrides C0=1.
    QTest::newRow("blanks around the name") << added + kFivePresets << QByteArray("C0=1\nC0Name= Fourth \n") << 5 << 15;
}

void TestSettings::presetKeptByName()
{
    QFETCH(QByteArray, presets);
    QFETCH(QByteArray, values);
    QFETCH(int, row);
    QFETCH(int, frameRate);
    m_folder->writeProfile(presets);
    m_folder->writeFile(QStringLiteral("Tolvane.ini"), "[SET1]\n" + values);
    TMainForm1 form(m_folder->programFile());
    activate(&form);
    QCOMPARE(child<TMultiColComboBox>(form, "C2_00")->ItemIndex(), row);
    QCOMPARE(child<TDigitBar>(form, "DigitBar1")->Position(), frameRate);
}

void TestSettings::failedWriteStillCloses()
{
    // A folder where the settings file should be: no write can succeed.
    const QString ini = m_folder->filePath(QStringLiteral("Tolvane.ini"));
    // A folder of that name makes every write of the file fail while leaving reads to find
    // nothing.
    QVERIFY(QDir().mkdir(ini));
    ModalBoxRecorder boxes;
    TMainForm1 form(m_folder->programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    activate(&form);
    QCOMPARE(boxes.texts(), QStringList()); // reading a folder finds nothing, silently
    closeWithTheCross(form);
    // The close shows exactly one box, of the error kind, whose text is the file's path followed
    // by a fixed message.
    QCOMPARE(boxes.boxes().size(), 1);
    QCOMPARE(boxes.boxes().at(0).kind, Framework::ModalBox::Kind::Error);
    QCOMPARE(boxes.texts(), QStringList{ini + QString::fromUtf8(" に書き込めません.")});
    // The window still closes after the failed write.
    QVERIFY(!form.isVisible());
    // The failed write leaves the folder in place.
    QVERIFY(QFileInfo(ini).isDir());
}

void TestSettings::saveFolderOfAnyBytes_data()
{
    // A name below a temporary folder, what C11 shows of it and its mark.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("readable");
    QTest::addColumn<QByteArray>("mark");
    const QByteArray replacement("\xef\xbf\xbd"); // U+FFFD
    // Each non-UTF-8 byte becomes one replacement character in C11, and the mark escapes it as %XX
    // in upper-case hex.
    QTest::newRow("Shift-JIS") << QByteArray("\x93\xae\x89\xe6") << replacement.repeated(4)
                               << QByteArray("%93%AE%89%E6");
    QTest::newRow("Shift-JIS below UTF-8")
        << QByteArray("\xe5\x8b\x95\xe7\x94\xbb/\x93\xae\x89\xe6")
        << "\xe5\x8b\x95\xe7\x94\xbb/" + replacement.repeated(4) << QByteArray("%E5%8B%95%E7%94%BB/%93%AE%89%E6");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << "caf" + replacement << QByteArray("caf%E9");
    // The line feed and '=' are escaped in the mark and replaced in C11, so the name cannot split
    // into a line that reads as a C12 key; C12 stays 1.
    QTest::newRow("a line feed that would add a line")
        << QByteArray("a\nC12=0") << "a" + replacement + "C12=0" << QByteArray("a%0AC12%3D0");
}

void TestSettings::saveFolderOfAnyBytes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, readable);
    QFETCH(QByteArray, mark);
    TempTree tree;
    // The trailing '/' makes the name a folder; tree.rawPath gives its path as a QString that
    // still maps back to these bytes.
    QVERIFY(tree.makeRaw(name + '/'));
    const QString saveFolder = tree.rawPath(name);
    QVERIFY(Platform::folderExists(saveFolder));
    const QString ini = m_folder->filePath(QStringLiteral("Tolvane.ini"));
    ModalBoxRecorder boxes;
    {
        TMainForm1 form(m_folder->programFile());
        activate(&form);
        child<TLMDBrowseEdit>(form, "C1_03")->setText(saveFolder);
        // Two-pass and the second are changed too, so the test can check that keys after C11 and
        // C11Bytes are written.
        QTest::mouseClick(child<QCheckBox>(form, "CheckBox1"), Qt::LeftButton, {}, QPoint(6, 6));
        child<TLMDSpinEdit>(form, "SpinEdit1")->setValue(9);
        closeWithTheCross(form);
        QVERIFY(!form.isVisible());
    }
    QCOMPARE(boxes.texts(), QStringList());
    // Text cannot carry these names: C11 shows each readably and the mark beside it keeps its
    // bytes; every key after them is written as well.
    const QByteArray root = Platform::encodeFileName(tree.root()).value(); // plain ASCII
    QVERIFY2(readBack(ini).endsWith("[SET2]\nC11=" + root + '/' + readable + "\nC11Bytes=" + root + '/' + mark +
                                    "\nC12=1\nC13=1\nC14=9\n"),
             readBack(ini).constData());

    TMainForm1 again(m_folder->programFile());
    activate(&again);
    const QString shown = child<TLMDBrowseEdit>(again, "C1_03")->Text();
    // The second read rebuilds the exact QString from the mark, so the folder found on disk is the
    // same one.
    QCOMPARE(shown, saveFolder);
    QVERIFY(Platform::folderExists(shown));
    QVERIFY(child<QCheckBox>(again, "CheckBox1")->isChecked());
}

void TestSettings::fileLocation()
{
    UserFolders user;
    const QString config = user.configFolder() + QStringLiteral("/Tolvane.ini");

    // Beside the program when its folder takes files; the name is fixed.
    ProgramFolder other(QStringLiteral("Other"));
    // A plain program folder with presets and no "installed" marker keeps its settings file beside
    // the program.
    other.writeProfile();
    TMainForm1 form(other.programFile());
    QCOMPARE(form.SettingsFile(), other.filePath(QStringLiteral("Tolvane.ini")));
    // In the user's configuration folder when the program is installed, even though its folder
    // takes files (the tests run as root, for whom every folder does).
    ProgramFolder installed;
    // An empty file named "installed" marks the program as installed, which moves the settings to
    // the user's configuration folder.
    installed.writeFile(QStringLiteral("installed"), QByteArray());
    QCOMPARE(settingsFilePath(installed.path()), config);
    // Or when the program folder cannot take files.
    const QString readOnly = user.home() + QStringLiteral("/missing/folder");
    QCOMPARE(settingsFilePath(readOnly), config);
    // A relative XDG_CONFIG_HOME is not used; the path falls back to .config under the home
    // folder, just as when the variable is unset.
    qputenv("XDG_CONFIG_HOME", "relative/is/ignored");
    QCOMPARE(settingsFilePath(readOnly), user.home() + QStringLiteral("/.config/kavetta/Tolvane.ini"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(settingsFilePath(readOnly), user.home() + QStringLiteral("/.config/kavetta/Tolvane.ini"));

    // That folder is made when the settings are first written.
    TSettingsControls controls;
    controls.window = &form;
    controls.presets = child<TMultiColComboBox>(form, "C2_00");
    controls.frameRateBar = child<TDigitBar>(form, "DigitBar1");
    controls.videoBitRateBar = child<TDigitBar>(form, "DigitBar2");
    controls.sampleRateBar = child<QSlider>(form, "TrackBar1");
    controls.audioBitRateBar = child<TDigitBar>(form, "DigitBar3");
    controls.sizeBar = child<QSlider>(form, "TrackBar2");
    controls.saveFolder = child<TLMDBrowseEdit>(form, "C1_03");
    controls.twoPass = child<QCheckBox>(form, "CheckBox1");
    controls.thumbnail = child<QCheckBox>(form, "CheckBox2");
    controls.thumbnailSecond = child<TLMDSpinEdit>(form, "SpinEdit1");
    TIniFile ini(settingsFilePath(readOnly));
    writeSettings(ini, controls);
    // Re-reading from the written path gives the spin edit's value 1 from the unchanged form,
    // showing that the folder and file were created.
    QCOMPARE(TIniFile(ini.FileName()).ReadInteger(QStringLiteral("SET2"), QStringLiteral("C14"), -1), 1);
}

void TestSettings::defaultSaveFolder_data()
{
    QTest::addColumn<bool>("programFolderInUse");
    QTest::addColumn<QString>("videos");
    QTest::addColumn<QString>("expected");
    // A portable program whose folder takes files saves into its own folder.
    QTest::newRow("portable, its folder takes files") << true << "/home/u/Videos"
                                                      << "/opt/kavetta";
    QTest::newRow("installed or read-only") << false << "/home/u/Videos"
                                            << "/home/u/Videos";
    // With no videos folder known, the home folder is used.
    QTest::newRow("no videos folder to be had") << false << ""
                                                << "/home/u";
}

void TestSettings::defaultSaveFolder()
{
    QFETCH(bool, programFolderInUse);
    QFETCH(QString, videos);
    QFETCH(QString, expected);
    QCOMPARE(
        chooseDefaultSaveFolder(QStringLiteral("/opt/kavetta"), programFolderInUse, videos, QStringLiteral("/home/u")),
        expected);
}

void TestSettings::installedProgramSavesToTheVideosFolder()
{
    UserFolders user;
    // The marker makes this folder count as an installed program, so the Tolvane.ini beside it is
    // not the one read.
    m_folder->writeFile(QStringLiteral("installed"), QByteArray());
    // A settings file beside the program is not the installed program's.
    m_folder->writeFile(QStringLiteral("Tolvane.ini"), "[SET2]\nC11=/beside/the/program\n");
    const QString videos = user.home() + QString::fromUtf8("/ビデオ");
    {
        // No settings yet: the videos folder the desktop names, and Videos in the home folder
        // when it names none.
        TMainForm1 form(m_folder->programFile());
        activate(&form);
        // With no videos folder named by the desktop, Videos under home is shown.
        QCOMPARE(child<TLMDBrowseEdit>(form, "C1_03")->Text(), user.home() + QStringLiteral("/Videos"));
        // The second window is created after the desktop names a videos folder, so its default
        // follows the new folder.
        user.setVideosFolder(videos);
        TMainForm1 again(m_folder->programFile());
        activate(&again);
        QCOMPARE(child<TLMDBrowseEdit>(again, "C1_03")->Text(), videos);
        closeWithTheCross(again);
    }
    // The close wrote the user's settings, not the program folder's.
    QCOMPARE(readBack(m_folder->filePath(QStringLiteral("Tolvane.ini"))),
             QByteArray("[SET2]\nC11=/beside/the/program\n"));
    QVERIFY(readBack(user.configFolder() + QStringLiteral("/Tolvane.ini")).contains("\nC11=" + videos.toUtf8() + "\n"));

    // A stored folder is kept as the user left it, an empty one gives the default.
    QFile stored(user.configFolder() + QStringLiteral("/Tolvane.ini"));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    // A relative folder written straight into the user's settings file.
    stored.write("[SET2]\nC11=relative/out\n");
    stored.close();
    TMainForm1 form(m_folder->programFile());
    activate(&form);
    // The relative folder is shown as stored, not resolved against any folder.
    QCOMPARE(child<TLMDBrowseEdit>(form, "C1_03")->Text(), QStringLiteral("relative/out"));
}

// Builds the test program's main function for this class; the moc file supplies the slots'
// meta-object code.
KAVETTA_TEST_MAIN(TestSettings)
#include "test_settings.moc"
