/*
 * Drives the program's main window, TMainForm1, through Qt Test. Most slots write the default
 * preset profile into one shared ProgramFolder, build a fresh window from it, and check one area
 * of behaviour: layout, colours, focus order, dragging, preset loading, first-activation steps,
 * job building, save-folder handling, adding files, or the title-bar buttons. Data-driven slots
 * read their rows by column name through QFETCH, and the row tag is often also the object name of
 * the control under test. The anonymous-namespace helpers capture URLs handed to the desktop, make
 * the settings step throw on demand, and read a widget's caption. The last pair of slots tests
 * FirstLineProbe on its own, without a window.
 */
#include "add_files.h"
#include "browse_edit.h"
#include "conversion_run.h"
#include "digit_bar.h"
#include "exceptions.h"
#include "fade_button.h"
#include "file_names.h"
#include "hint_window.h"
#include "hints.h"
#include "information.h"
#include "ini_file.h"
#include "main_form.h"
#include "main_window_geometry.h"
#include "multi_col_combo.h"
#include "paths.h"
#include "program_folder.h"
#include "recorders.h"
#include "shadow_label.h"
#include "spin_edit.h"
#include "standard_controls.h"
#include "temp_tree.h"
#include "test_main.h"
#include "user_folders.h"
#include "window_events.h"
#include "work_files.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QSlider>
#include <QStyle>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// Receives what the window hands to the desktop.
class DesktopRecorder : public QObject
{
    Q_OBJECT
public:
    // Registers this object's "open" slot as the handler for file, http and https URLs, so
    // anything the window hands to the desktop is recorded instead of launching a viewer or
    // browser.
    DesktopRecorder()
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    // Removes the handlers again, so a later QDesktopServices::openUrl never calls into a
    // destroyed recorder.
    ~DesktopRecorder() override
    {
        for (const char* scheme : {"file", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // Every URL received, in call order; chromeButtons compares the whole list.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this slot by the name passed to setUrlHandler, so the name must stay
    // "open".
    void open(const QUrl& url) { urls.append(url); }
};

// A main window whose settings step fails as long as failures remain.
class FailingSettingsForm : public TMainForm1
{
public:
    using TMainForm1::TMainForm1;
    // How many upcoming ApplySettings calls throw; each throwing call uses up one.
    int failures = 0;
    // Counts every call, whether it throws or not, so a test can tell whether the first-activation
    // steps ran at all.
    int settingsRuns = 0;

protected:
    // With failures set to 1, the first call raises settingsRuns to 1, lowers failures to 0 and
    // throws; the second call raises settingsRuns to 2 and returns normally.
    void ApplySettings() override
    {
        ++settingsRuns;
        if (failures > 0) {
            --failures;
            // The recorded box text is this message followed by a full stop, as
            // firstActivationRunsOnceAndAgainAfterAnError checks.
            throw Exception(QString::fromUtf8("'29.97' は整数ではありません"));
        }
    }
};

// Returns the "Caption" property when the widget defines one, and otherwise "text". A widget with
// neither yields an empty string, which matches the empty text column given for shapes, panels and
// bars.
QString textOf(const QWidget* widget)
{
    const QVariant caption = widget->property("Caption");
    if (caption.isValid())
        return caption.toString();
    return widget->property("text").toString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and each *_data slot supplies the
// rows for the slot of the same name.
class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    void window();
    void controls_data();
    void controls();
    void look();
    void textsStayClearOfTheirNeighbours();
    void buttonsHintsAndCaptionsTakeTheWindowsValues();
    void focusOrder();
    void dragRule_data();
    void dragRule();
    void presetFileFillsTheLists();
    void binaryPresetFileStillOpens();
    void firstActivationRunsOnceAndAgainAfterAnError();
    void thumbnailOptionEnablesTheSeconds();
    void jobIsWhatTheWindowShows();
    void saveFolderDropsTrailingSeparator_data();
    void saveFolderDropsTrailingSeparator();
    void typedSaveFolder_data();
    void typedSaveFolder();
    void relativeSaveFolderThroughALink_data();
    void relativeSaveFolderThroughALink();
    void addFiles_data();
    void addFiles();
    void addFilesChooserClosesWithTheWindow();
    void videoTypesAreTheDesktopEntrys();
    void chromeButtons();
    void userGuideWithoutAnOpener();
    void informationBox_data();
    void informationBox();
    void firstLineProbe_data();
    void firstLineProbe();

private:
    // A single program folder shared by all slots. Slots call writeProfile before building a
    // window, so a custom profile written by one slot does not carry over into the next.
    ProgramFolder m_folder;
};

// Checks the fixed frameless geometry. A minimum size equal to the maximum size means the window
// cannot be resized.
void TestMainForm::window()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    QCOMPARE(form.windowTitle(), QStringLiteral("Kavetta"));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.size(), QSize(400, 589));
    // Checks the constant against the window as well, so the geometry header and the window cannot
    // drift apart.
    QCOMPARE(MainWindowGeometry::kSize, form.size());
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.pos(), QPoint(20, 20));
    QCOMPARE(MainWindowGeometry::kDefaultPosition, form.pos());
    QCOMPARE(form.ApplicationDirectory(), m_folder.path());
    QCOMPARE(form.Tag(), 0);
    // A freshly built window owns no conversion run.
    QVERIFY(!form.findChild<TConversionRun*>());
    QVERIFY(form.acceptDrops());
    QCOMPARE(form.font().pixelSize(), 12);
}

// Each row's tag is a control's object name. The columns give its direct parent, its geometry
// relative to that parent, its caption, its tooltip, and whether it is visible and enabled.
void TestMainForm::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // width or height -1: sized to its text
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("enabled");

    // Converts from UTF-8 so the Japanese captions and hints arrive intact.
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    // shown and enabled default to true; only hidden or disabled controls pass them.
    const auto row = [&](const char* name, const char* parent, QRect rect, const char* text, const char* hint,
                         bool shown = true, bool enabled = true) {
        QTest::newRow(name) << u(parent) << rect << u(text) << u(hint) << shown << enabled;
    };
    // A -1 width and height make controls() check only the position and that the size is nonzero.
    const auto at = [](int x, int y) { return QRect(x, y, -1, -1); };

    // Header and frame.
    row("Shape9", "TMainForm1", {0, 0, 400, 25}, "", "");
    row("Label1", "TMainForm1", at(8, 6), "◆ Kavetta ver.1.8", "");
    row("Shape0", "TMainForm1", {0, 23, 400, 566}, "", "");
    // Holds the four title-bar buttons, whose positions are relative to it. Button1 at x 84 in a
    // panel at x 290 lands at window x 374, the border pixel sampled in look().
    row("Panel0", "TMainForm1", {290, 2, 104, 20}, "", "");
    row("Button4", "Panel0", {0, 0, 40, 20}, "info.", " インフォメーション");
    row("Button3", "Panel0", {44, 0, 20, 20}, "?", " ユーザーズガイド");
    row("Button2", "Panel0", {64, 0, 20, 20}, "_", " 最小化");
    row("Button1", "Panel0", {84, 0, 20, 20}, "×", " 閉じる\n Ctrl+Q");
    // Group panels with their shadows two pixels right and down.
    row("Panel1", "TMainForm1", {6, 30, 386, 160}, "", "");
    // Shape1 spans x 8 to 393, while Panel1 spans 6 to 391. Columns 392 and 393 therefore show
    // only the shadow, which look() samples.
    row("Shape1", "TMainForm1", {8, 32, 386, 160}, "", "");
    row("Panel5", "TMainForm1", {16, 196, 366, 260}, "", "");
    row("Shape2", "TMainForm1", {18, 198, 366, 260}, "", "");
    row("Panel3", "TMainForm1", {6, 462, 386, 118}, "", "");
    row("Shape3", "TMainForm1", {8, 464, 386, 118}, "", "");
    // Input group.
    row("ListBox1", "Panel1", {6, 8, 374, 120}, "", " 変換対象ファイル\n ダブルクリック, Ctrl+Oで追加");
    // Has the same rectangle as ListBox1, so it lies over the list while the list is empty.
    row("Panel11", "Panel1", {6, 8, 374, 120}, "[ ここにファイルをドロップ(複数可) ]",
        " ここにファイルをドロップ(複数可)\n ダブルクリック, Ctrl+Oで選択");
    row("L1_00", "Panel1", at(8, 138), "おまかせ-", "");
    row("C2_00", "Panel1", {64, 134, 286, 19}, "", " おまかせ設定");
    row("Button5", "Panel1", {360, 128, 20, 18}, "Del", " 一覧をｸﾘｱ");
    // Hidden controls are still present and placed; only their visibility differs.
    row("Memo0", "Panel1", {348, 103, 29, 25}, "", "", false);
    row("C2_04", "Panel1", {204, 126, 132, 19}, "", " 動画のｺｰﾃﾞｯｸ", false);
    // Settings group.
    row("DigitBar1", "Panel5", {24, 8, 40, 160}, "", " 動画のﾌﾚｰﾑﾚｰﾄ");
    row("DigitBar2", "Panel5", {104, 8, 40, 160}, "", " 動画のﾋﾞｯﾄﾚｰﾄ");
    row("TrackBar1", "Panel5", {224, 8, 40, 160}, "", " 音声のｻﾝﾌﾟﾙﾚｰﾄ");
    row("DigitBar3", "Panel5", {304, 8, 40, 160}, "", " 音声のﾋﾞｯﾄﾚｰﾄ");
    row("TrackBar2", "Panel5", {64, 220, 284, 30}, "", " 動画のｻｲｽﾞ");
    row("Bevel1", "Panel5", {168, 16, 4, 173}, "", "");
    row("Bevel2", "Panel5", {8, 201, 345, 4}, "", "");
    row("L2_03_01", "Panel5", at(8, 172), "動画ﾌﾚｰﾑﾚｰﾄ", "");
    row("ShadowLabel4", "Panel5", at(92, 172), "動画ﾋﾞｯﾄﾚｰﾄ", "");
    row("ShadowLabel5", "Panel5", at(184, 172), "音声ｻﾝﾌﾟﾙﾚｰﾄ", "");
    row("ShadowLabel6", "Panel5", at(288, 172), "音声ﾋﾞｯﾄﾚｰﾄ", "");
    row("ShadowLabel2", "Panel5", at(32, 184), "(fps)", "");
    row("ShadowLabel7", "Panel5", at(108, 184), "(kbps)", "");
    row("ShadowLabel8", "Panel5", at(212, 184), "(Hz)", "");
    row("ShadowLabel9", "Panel5", at(304, 184), "(kbps)", "");
    row("ShadowLabel3", "Panel5", at(32, 236), "ｻｲｽﾞ-", "");
    row("Label2", "Panel5", at(182, 18), "48000Hz", "");
    row("Label3", "Panel5", at(182, 84), "44100Hz", "");
    row("Label4", "Panel5", at(182, 147), "24000Hz", "");
    row("Label5", "Panel5", at(55, 212), "640x480", "");
    row("Label6", "Panel5", at(107, 212), "960x720", "");
    row("Label7", "Panel5", at(153, 212), "1440x1080", "");
    row("Label8", "Panel5", at(212, 212), "720x480", "");
    row("Label9", "Panel5", at(258, 212), "1280x720", "");
    row("Label10", "Panel5", at(310, 212), "1920x1080", "");
    // Output group.
    row("L1_01", "Panel3", at(8, 12), "保存先-", "");
    row("C1_03", "Panel3", {54, 8, 326, 19}, "", " 保存先のﾌｫﾙﾀﾞ");
    row("CheckBox1", "Panel3", {54, 32, 180, 12}, "2パスエンコード(変換時間2倍)", " 2ﾊﾟｽｴﾝｺｰﾄﾞの有無");
    // The leading spaces leave room for SpinEdit1, which starts 17 pixels into the check box (71 −
    // 54).
    row("CheckBox2", "Panel3", {54, 52, 220, 12}, "           秒目のサムネイル画像を生成", " ｻﾑﾈｲﾙ画像生成の有無");
    row("SpinEdit1", "Panel3", {71, 48, 40, 20}, "1", " ｻﾑﾈｲﾙ画像生成の有無");
    // Both start buttons are disabled until the list holds files.
    row("Button10", "Panel3", {20, 72, 172, 40}, "[ 変換開始 ]", " 変換後⇒ﾌｧｲﾙ保存\n Ctrl+Enter", true, false);
    row("Button11", "Panel3", {198, 72, 172, 40}, "[ 変換後 外部ﾒﾃﾞｨｱ転送 ]", " 変換後⇒PSP(MemoryStick)転送", true,
        false);
    row("Button0", "Panel3", {292, 32, 75, 25}, "変換", "", false);
    row("DriveComboBox1", "Panel3", {296, 8, 145, 19}, "", "", false);
}

// Looks up the control named by the current data tag and checks it against the row.
void TestMainForm::controls()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QString, hint);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);

    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    // The window must be shown, because isVisible() is false for every child of a hidden window
    // regardless of its own flag.
    form.show();
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    // Only the direct parent is compared, so a control moved into another panel fails even if its
    // window position is unchanged.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->pos(), geometry.topLeft());
    if (geometry.width() >= 0)
        QCOMPARE(control->size(), geometry.size());
    else
        QVERIFY(control->width() > 0 && control->height() > 0);
    QCOMPARE(textOf(control), text);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->isVisible(), shown);
    QCOMPARE(control->isEnabled(), enabled);
}

// What a person sees, sampled where the description names a colour.
void TestMainForm::look()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The grab is taken only after the window is exposed, so the sampled pixels are painted ones.
    const QImage image = form.grab().toImage();
    const QColor header(192, 192, 131);
    const QColor group(216, 216, 174);
    QCOMPARE(image.pixelColor(200, 10), header);                 // header bar
    QCOMPARE(image.pixelColor(0, 300), QColor(128, 128, 128));   // frame pen
    QCOMPARE(image.pixelColor(3, 300), QColor(Qt::white));       // frame fill
    QCOMPARE(image.pixelColor(200, 188), group);                 // inside the input group
    // x 392 lies beyond Panel1's last column (391) but inside Shape1, so it shows the shadow's
    // fill.
    QCOMPARE(image.pixelColor(392, 100), header);                // the input group's shadow
    // x 393 is Shape1's last column (8 + 386 − 1), where its pen is drawn.
    QCOMPARE(image.pixelColor(393, 100), QColor(192, 192, 192)); // and its silver outline
    QCOMPARE(image.pixelColor(376, 4), QColor(172, 172, 89));    // the close button at rest
    QCOMPARE(image.pixelColor(374, 2), QColor(128, 128, 128));   // and its border
}

void TestMainForm::textsStayClearOfTheirNeighbours()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The captions of each row, left to right: each ends before the next begins and the last
    // stays inside its group.
    const QList<QStringList> rows{
        {"Label5", "Label6", "Label7", "Label8", "Label9", "Label10"},
        {"L2_03_01", "ShadowLabel4", "ShadowLabel5", "ShadowLabel6"},
        {"ShadowLabel2", "ShadowLabel7", "ShadowLabel8", "ShadowLabel9"},
    };
    // Within a row, each caption's text width, taken from sizeHint, must fit its widget and end
    // strictly before the next caption begins, leaving a gap of at least one pixel.
    for (const QStringList& row : rows) {
        QWidget* previous = nullptr;
        for (const QString& name : row) {
            auto* label = form.findChild<QWidget*>(name);
            QVERIFY2(label, qPrintable(name));
            const int textWidth = label->sizeHint().width();
            QVERIFY2(label->width() >= textWidth, qPrintable(name));
            if (previous)
                QVERIFY2(previous->x() + previous->sizeHint().width() < label->x(), qPrintable(name));
            previous = label;
        }
        // The last caption in each row must end at least two pixels inside its group panel's right
        // edge.
        QVERIFY2(previous->x() + previous->sizeHint().width() <= previous->parentWidget()->width() - 2,
                 qPrintable(row.last()));
    }
    // The beside-the-bar captions end before TrackBar1, the right-aligned group captions before
    // the control they name.
    const auto right = [&](const char* name) {
        auto* w = form.findChild<QWidget*>(QString::fromLatin1(name));
        return w->x() + w->sizeHint().width();
    };
    const auto left = [&](const char* name) { return form.findChild<QWidget*>(QString::fromLatin1(name))->x(); };
    QVERIFY(right("Label2") <= left("TrackBar1"));
    QVERIFY(right("L1_00") < left("C2_00"));
    QVERIFY(right("L1_01") < left("C1_03"));
    QVERIFY(right("ShadowLabel3") < left("TrackBar2"));

    // The thumbnail option's caption ("秒目の…") starts right of the seconds field laid over its
    // blanks: a few clear columns beside the field, then the first character.
    auto* option = form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    auto* seconds = form.findChild<QWidget*>(QStringLiteral("SpinEdit1"));
    const QImage image = form.grab().toImage();
    // The spin edit's top-right corner, mapped into window coordinates so it matches the grabbed
    // image.
    const QPoint fieldRight = seconds->parentWidget()->mapTo(&form, seconds->geometry().topRight());
    const int top = option->mapTo(&form, QPoint(0, 0)).y();
    const QColor group(216, 216, 174);
    // A column counts as inked when any pixel within the check box's height differs from the group
    // colour.
    const auto inked = [&](int x) {
        for (int y = top; y < top + option->height(); ++y)
            if (image.pixelColor(x, y) != group)
                return true;
        return false;
    };
    // The three columns just right of the field must be bare group colour.
    for (int x = fieldRight.x() + 1; x <= fieldRight.x() + 3; ++x)
        QVERIFY2(!inked(x), qPrintable(QString::number(x)));
    bool character = false;
    // Somewhere in the next eleven columns the first character of the caption must appear.
    for (int x = fieldRight.x() + 4; x <= fieldRight.x() + 14; ++x)
        character = character || inked(x);
    QVERIFY(character);
}

void TestMainForm::buttonsHintsAndCaptionsTakeTheWindowsValues()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    // The close button's resting colour and fade-to colour match the header colours sampled in
    // look().
    auto* close = form.findChild<TPCVFadeButton*>(QStringLiteral("Button1"));
    QCOMPARE(close->Color(), QColor(172, 172, 89));
    QCOMPARE(close->DestColor(), QColor(192, 192, 131));
    QCOMPARE(close->Speed(), 12);
    QVERIFY(close->FadeOnOver() && close->FadeOnLeave());
    auto* start = form.findChild<TPCVFadeButton*>(QStringLiteral("Button10"));
    QCOMPARE(start->BorderHeight(), 2);
    QVERIFY(!start->FadeOnOver() && !start->FadeOnLeave());
    QVERIFY(!start->isEnabled());

    // Applies to every shadow label in the window, not only those listed in controls_data.
    for (TShadowLabel* label : form.findChildren<TShadowLabel*>()) {
        QVERIFY(label->Transparent());
        QVERIFY(!label->Highlight()->Visible());
        QVERIFY(label->Shadow()->Visible());
        QCOMPARE(label->FontColor(), QColor(70, 70, 70));
        QCOMPARE(label->Layout(), int(ShadowText::tlCenter));
    }

    // The hint window is application-wide, so its style is read from the active instance rather
    // than from the form.
    TAppHint* hint = TAppHint::ActiveAppHint();
    QVERIFY(hint);
    QCOMPARE(hint->HintStyle(), hsRoundRect);
    QCOMPARE(hint->Brush().color(), QColor(192, 192, 131));
    QCOMPARE(hint->ShadowColor(), QColor(128, 128, 128));
    QCOMPARE(hint->Font().pixelSize(), 16);
    QVERIFY(hint->Font().bold());
    // The pauses are in milliseconds.
    QCOMPARE(THints::instance().HintPause(), 500);
    QCOMPARE(THints::instance().HintHidePause(), 2500);
    QCOMPARE(THints::instance().HintShortPause(), 0);

    // A window at rest keeps no timer of its buttons or of the hints running.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Lets any timers started by showing the window run or settle before checking that none are
    // still active.
    QApplication::processEvents();
    for (TPCVFadeButton* button : form.findChildren<TPCVFadeButton*>())
        QVERIFY2(!button->FadeTimer().isActive(), qPrintable(button->objectName()));
    QVERIFY(!THints::instance().pauseTimer().isActive());
    QVERIFY(!THints::instance().hideTimer().isActive());

    // The sample-rate bar's thumb is 30 pixels long.
    auto* bar = form.findChild<QSlider*>(QStringLiteral("TrackBar1"));
    // Passing the bar as the widget lets a per-widget style answer for this slider.
    QCOMPARE(bar->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, bar), 30);
}

void TestMainForm::focusOrder()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The folder field is one control of two tab stops: its text, then its "..." button.
    const QStringList order{"ListBox1",  "C2_00",     "C1_03",     "C1_03",     "CheckBox1", "CheckBox2", "SpinEdit1",
                            "DigitBar1", "DigitBar2", "TrackBar1", "DigitBar3", "TrackBar2", "Button5",   "Button10",
                            "Button11",  "Button3",   "Button4",   "Button2",   "Button1"};
    // The named control that holds a focus widget (an edit inside the folder field, say).
    const auto owner = [&](QWidget* widget) {
        // Walks up from the focus widget to the nearest ancestor whose name is in the order list.
        // An unnamed focus widget with no such ancestor yields an empty string, which fails the
        // comparison.
        while (widget && !order.contains(widget->objectName()))
            widget = widget->parentWidget();
        return widget ? widget->objectName() : QString();
    };
    // The list has the first focus; the start buttons take part once the list holds files.
    QCOMPARE(owner(QApplication::focusWidget()), QStringLiteral("ListBox1"));
    // Dropping a file enables Button10 and Button11, so they join the tab chain.
    m_folder.writeFile(QStringLiteral("clip.mp4"), "clip");
    form.DropFiles({m_folder.filePath(QStringLiteral("clip.mp4"))});
    QStringList visited{owner(QApplication::focusWidget())};
    // order.size() Tab presses from ListBox1 visit every stop and return to ListBox1. For example,
    // the 19 stops give 20 entries, the last being the list again.
    for (int i = 1; i < order.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << owner(QApplication::focusWidget());
    }
    QCOMPARE(visited, order + QStringList{"ListBox1"}); // and round again

    // Starts from ListBox1 again after the full cycle. Prepending each Backtab result rebuilds the
    // forward order, so the same expected list serves both directions.
    QStringList backwards{owner(QApplication::focusWidget())};
    for (int i = 1; i < order.size() + 1; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        backwards.prepend(owner(QApplication::focusWidget()));
    }
    QCOMPARE(backwards, order + QStringList{"ListBox1"});
}

// Only the header, its title, the white frame and the group shadows drag the window. Presses on
// panels, captions on panels, and controls do not.
void TestMainForm::dragRule_data()
{
    QTest::addColumn<bool>("moves");
    QTest::newRow("Shape9") << true; // header bar
    QTest::newRow("Label1") << true; // title on the header
    QTest::newRow("Shape0") << true; // white frame
    QTest::newRow("Shape3") << true; // a group's shadow
    QTest::newRow("Panel1") << false;
    QTest::newRow("Panel5") << false;
    QTest::newRow("Panel0") << false;
    QTest::newRow("L2_03_01") << false; // a caption on a panel belongs to the panel
    QTest::newRow("ListBox1") << false;
}

void TestMainForm::dragRule()
{
    QFETCH(bool, moves);
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* target = form.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(target);
    // A point of the target that no other control covers: its visible bottom-right corner.
    const QPoint press = target->rect().bottomRight() - QPoint(1, 1);
    const QPoint before = form.pos();
    QTest::mousePress(target, Qt::LeftButton, {}, press);
    // A draggable target moves the window by exactly the mouse offset, here (25, 15).
    QTest::mouseMove(target, press + QPoint(25, 15));
    QTest::mouseRelease(target, Qt::LeftButton, {}, press + QPoint(25, 15));
    QCOMPARE(form.pos(), moves ? before + QPoint(25, 15) : before);
}

void TestMainForm::presetFileFillsTheLists()
{
    // Shift-JIS lines with a blank line between them, and no line break at the end.
    m_folder.writeProfile(QByteArray("\x93\xae\x89\xe6,mp4\r\n\r\nXvid,avi"));
    TMainForm1 form(m_folder.programFile());
    auto* presets = form.findChild<QComboBox*>(QStringLiteral("C2_00"));
    auto* codecs = form.findChild<QComboBox*>(QStringLiteral("C2_04"));
    // One column-header row plus one entry per line. The blank line stays as an empty item, and
    // the missing final break adds no extra item: 1 + 3 = 4.
    QCOMPARE(presets->count(), 4);
    QCOMPARE(presets->itemText(0),
             QString::fromUtf8(",[拡張子],[ｻｲｽﾞ],[ｺｰﾃﾞｯｸ],[ﾌﾚｰﾑﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ],[ｺｰﾃﾞｯｸ],[ｻﾝﾌﾟﾙﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ]"));
    // The first line's bytes are expected to appear decoded as this text.
    QCOMPARE(presets->itemText(1), QString::fromUtf8("動画,mp4"));
    QCOMPARE(presets->itemText(2), QString());
    QCOMPARE(presets->itemText(3), QStringLiteral("Xvid,avi"));
    // No preset is selected until the user picks one.
    QCOMPARE(presets->currentIndex(), -1);
    // For this profile the codec list holds two fixed entries.
    QCOMPARE(codecs->count(), 2);
    QCOMPARE(codecs->itemText(0), QStringLiteral("LIBXVID"));
    QCOMPARE(codecs->itemText(1), QStringLiteral("LIBX264"));
}

void TestMainForm::binaryPresetFileStillOpens()
{
    QByteArray garbage;
    // A fixed 4096-byte pattern, identical on every run, so any failure reproduces.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) % 256));
    m_folder.writeProfile(garbage);
    // Its first row gives no frame rate, so the first activation stops at the preset's error.
    ModalBoxRecorder boxes;
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // More than the header row means lines were still read from the binary file.
    QVERIFY(form.findChild<QComboBox*>(QStringLiteral("C2_00"))->count() > 1);
}

void TestMainForm::firstActivationRunsOnceAndAgainAfterAnError()
{
    // The recorder must exist before the window activates, so the error box is captured.
    ModalBoxRecorder boxes;
    m_folder.writeProfile();
    FailingSettingsForm form(m_folder.programFile());
    // A second program window, used to make a later activation of the form a real one.
    TForm progressWindow;
    form.failures = 1;

    // The first activation throws in ApplySettings. Tag stays 0, marking the steps as not
    // completed.
    activate(&form);
    QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8("'29.97' は整数ではありません.")});
    QCOMPARE(form.Tag(), 0);
    // Focus coming back from the error box is not a new activation: no loop of boxes.
    activate(&form);
    QCOMPARE(form.settingsRuns, 1);

    // The next real activation, after another window of the program, runs the steps again.
    activate(&progressWindow);
    // After another window has been active, the steps run again. This time they succeed, and Tag
    // becomes 1.
    activate(&form);
    QCOMPARE(form.settingsRuns, 2);
    QCOMPARE(form.Tag(), 1);

    // From then on activations do nothing.
    activate(&progressWindow);
    activate(&form);
    QCOMPARE(form.settingsRuns, 2);
    QCOMPARE(boxes.boxes().size(), 1);
}

void TestMainForm::thumbnailOptionEnablesTheSeconds()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* thumbnail = form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"));
    auto* seconds = form.findChild<TLMDSpinEdit*>(QStringLiteral("SpinEdit1"));
    QVERIFY(thumbnail->isChecked());
    QVERIFY(seconds->isEnabled());
    QCOMPARE(seconds->Value(), 1);

    // x 6 lies on the indicator, well left of the spin edit, which begins 17 pixels into the check
    // box.
    const QPoint box(6, thumbnail->height() / 2); // the check box itself, left of the spin edit
    QTest::mouseClick(thumbnail, Qt::LeftButton, {}, box);
    QVERIFY(!thumbnail->isChecked());
    QVERIFY(!seconds->isEnabled());
    QTest::mouseClick(thumbnail, Qt::LeftButton, {}, box);
    QVERIFY(thumbnail->isChecked());
    QVERIFY(seconds->isEnabled());
    // Set by the program (as the settings file does) it follows as well.
    thumbnail->setChecked(false);
    QVERIFY(!seconds->isEnabled());
}

void TestMainForm::jobIsWhatTheWindowShows()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    auto* presets = form.findChild<TMultiColComboBox*>(QStringLiteral("C2_00"));
    // C2_00Change is called directly so that the chosen preset is applied to the bars before the
    // job is built.
    presets->setItemIndex(2);
    form.C2_00Change();
    form.findChild<TListBox*>(QStringLiteral("ListBox1"))
        ->addItems({QStringLiteral("/v/b.avi"), QStringLiteral("/v/a.avi")});
    form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->setText(QStringLiteral("/out"));
    // The bar positions set here override the preset's values.
    form.findChild<TDigitBar*>(QStringLiteral("DigitBar2"))->setPosition(700);
    form.findChild<QSlider*>(QStringLiteral("TrackBar2"))->setValue(4);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(true);
    auto* seconds = form.findChild<TLMDSpinEdit*>(QStringLiteral("SpinEdit1"));
    // Writes a malformed value straight into the spin edit's line edit, bypassing its Value
    // setter.
    seconds->findChild<QLineEdit*>()->setText(QStringLiteral("-"));

    // MakeJob reads the window's current controls at the moment it is called.
    const TConversionJob job = form.MakeJob();
    QCOMPARE(job.InputFiles, QStringList({"/v/a.avi", "/v/b.avi"})); // the list's sorted order
    QCOMPARE(job.SaveFolder, QStringLiteral("/out"));
    // The values as the encoder takes them: codecs lower-cased, the bars' places as a size and
    // a rate ("Xvid 640x480" chosen, the size bar moved to 1280x720).
    const TEncoding& encoding = job.Encoding;
    QCOMPARE(encoding.Extension, QStringLiteral("avi"));
    QCOMPARE(encoding.AudioCodec, QStringLiteral("libmp3lame"));
    QCOMPARE(encoding.VideoCodec, QStringLiteral("libxvid"));
    QCOMPARE(encoding.FrameRate, 30);
    QCOMPARE(encoding.VideoBitRate, 700);
    QCOMPARE(encoding.AudioBitRate, 128);
    // TrackBar2 value 4 selects the fifth size caption from the left (Label9), which is 1280x720.
    QCOMPARE(encoding.PictureSize, QStringLiteral("1280x720"));
    QCOMPARE(encoding.Aspect, QStringLiteral("16:9"));
    QCOMPARE(encoding.SampleRate, 44100);
    // CheckBox1 being checked is what gives two passes.
    QCOMPARE(encoding.PassCount, 2);
    QVERIFY(job.Thumbnail);
    // A malformed second reads as 0 and is shown as 0 from then on.
    QCOMPARE(job.ThumbnailSecond, 0);
    QCOMPARE(seconds->findChild<QLineEdit*>()->text(), QStringLiteral("0"));
    QCOMPARE(job.ApplicationDirectory, m_folder.path());
    QCOMPARE(job.StillFolder, m_folder.path());
}

// The typed folder, and what the folder field holds once a trailing separator has been removed.
void TestMainForm::saveFolderDropsTrailingSeparator_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("folder") << "/media/x/"
                            << "/media/x";
    QTest::newRow("two separators") << "/media/x//"
                                    << "/media/x";
    QTest::newRow("without") << "/home/u/out"
                             << "/home/u/out";
    // Removing the only separator would leave nothing, so the root keeps it.
    QTest::newRow("root keeps its slash") << "/"
                                          << "/";
    QTest::newRow("japanese") << QString::fromUtf8("/home/u/動画/") << QString::fromUtf8("/home/u/動画");
    // An empty folder stays empty rather than becoming a separator.
    QTest::newRow("empty") << ""
                           << "";
}

void TestMainForm::saveFolderDropsTrailingSeparator()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    auto* folder = form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"));
    // Setting another folder first makes the empty row a real change from non-empty text.
    folder->setText(QStringLiteral("/start"));
    folder->setText(typed);
    QCOMPARE(folder->Text(), expected);
    QCOMPARE(folder->toolTip(), expected);

    // Chosen with the browse button, the folder goes the same way.
    folder->setFolderChooser([](QWidget*, const QString&) { return QStringLiteral("/media/card/"); });
    // The browse button is the field's only QAbstractButton child.
    QTest::mouseClick(folder->findChild<QAbstractButton*>(), Qt::LeftButton);
    QCOMPARE(folder->Text(), QStringLiteral("/media/card"));
    QCOMPARE(folder->toolTip(), QStringLiteral("/media/card"));
}

// How the typing is finished decides when the field tidies its text. Only using the folder in a
// job or saving it on close expands "~" and relative paths.
void TestMainForm::typedSaveFolder_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish"); // "return", "leave", "job" or "close"
    QTest::addColumn<QString>("expected");
    // Computed when the rows are built, in the folder the tests run in.
    const QString home = Platform::homeFolder();
    const QString here = Platform::currentFolder();
    QTest::newRow("Return") << "/some/new/folder/"
                            << "return"
                            << "/some/new/folder";
    QTest::newRow("the focus leaves") << "/some/new/folder/"
                                      << "leave"
                                      << "/some/new/folder";
    QTest::newRow("a run is asked for") << "/some/new/folder/"
                                        << "job"
                                        << "/some/new/folder";
    QTest::newRow("the window closes") << "/some/new/folder/"
                                       << "close"
                                       << "/some/new/folder";
    QTest::newRow("home, used") << "~/kv-out"
                                << "job" << home + "/kv-out";
    QTest::newRow("home with a separator, used") << "~/kv-out/"
                                                 << "job" << home + "/kv-out";
    QTest::newRow("home alone, used") << "~"
                                      << "job" << home;
    // Return only removes the trailing separator; the "~" stays unexpanded.
    QTest::newRow("home, confirmed: still as typed") << "~/kv-out/"
                                                     << "return"
                                                     << "~/kv-out";
    // A relative folder resolves against the current folder.
    QTest::newRow("relative, used") << "out/"
                                    << "job" << here + "/out";
    QTest::newRow("root") << "/"
                          << "return"
                          << "/";
}

void TestMainForm::typedSaveFolder()
{
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QString, expected);
    m_folder.writeProfile();
    // Held by pointer so the close branch can destroy the window before reading the settings file.
    auto form = std::make_unique<TMainForm1>(m_folder.programFile());
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    auto* folder = form->findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"));
    // Moves focus into the line edit so key clicks reach it, and clears any earlier text.
    folder->lineEdit()->setFocus();
    folder->lineEdit()->clear();

    // Every separator stays while it is typed; the hint shows the folder without a trailing one.
    QTest::keyClicks(folder->lineEdit(), typed);
    // While typing, every separator stays in the text, but the tooltip already shows the folder
    // without a trailing one.
    QCOMPARE(folder->Text(), typed);
    QCOMPARE(folder->toolTip(), Platform::excludeTrailingSeparator(typed));

    if (finish == QLatin1String("return")) {
        QTest::keyClick(folder->lineEdit(), Qt::Key_Return);
        QCOMPARE(folder->Text(), expected);
    } else if (finish == QLatin1String("leave")) {
        QTest::keyClick(folder->lineEdit(), Qt::Key_Tab);
        QCOMPARE(folder->Text(), expected);
    } else if (finish == QLatin1String("job")) {
        QCOMPARE(form->MakeJob().SaveFolder, expected);
    } else {
        // The path is taken before the window is destroyed, because the window supplies it.
        const QString settings = form->SettingsFile();
        form->close();
        form.reset();
        // Reads the saved save folder from key C11 in section SET2 after the window has closed.
        QCOMPARE(TIniFile(settings).ReadPath(QStringLiteral("SET2"), QStringLiteral("C11"), QString()), expected);
    }
}

void TestMainForm::relativeSaveFolderThroughALink_data()
{
    // Typed in a folder holding "lnk", a link to "../other/inner"; "<root>" is that folder's
    // parent as written, "<real>" as the kernel resolves it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // With "lnk" pointing to ../other/inner, the kernel resolves lnk/.. to other, not to work. The
    // expected result therefore lies under the real other folder.
    QTest::newRow("dot dot after the link") << "lnk/../out"
                                            << "<real>/other/out";
    QTest::newRow("with a trailing separator") << "lnk/../out/"
                                               << "<real>/other/out";
    QTest::newRow("a folder to be made under the link") << "lnk/new/../../out"
                                                        << "<real>/other/out";
    // Without "..", no resolution is needed, and the link stays in the path as written under work.
    QTest::newRow("the link kept when no dot dot follows") << "lnk/out"
                                                           << "<root>/work/lnk/out";
}

void TestMainForm::relativeSaveFolderThroughALink()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    m_folder.writeProfile();
    TempTree tree({"other/inner/", "work/"});
    // The tree root in the file system's byte encoding, for the POSIX calls below.
    const QByteArray root = Platform::encodeFileName(tree.root()).value();
    // The relative target is resolved from the link's own folder, work, so it reaches other/inner
    // under the root.
    QVERIFY(::symlink("../other/inner", (root + "/work/lnk").constData()) == 0);
    // realpath resolves any links within the root itself, so <real> can differ from <root>. With a
    // null buffer it allocates the result with malloc, which is why free is called below.
    char* real = ::realpath(root.constData(), nullptr);
    QVERIFY(real);
    expected.replace(QStringLiteral("<real>"), Platform::decodeFileName(real))
        .replace(QStringLiteral("<root>"), tree.root());
    std::free(real);
    // Back to the folder the tests run in whatever happens, before the tree goes.
    struct CurrentFolder
    {
        QString before = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(before); }
    } restore;
    // The typed relative paths resolve against work.
    QVERIFY(::chdir((root + "/work").constData()) == 0);

    TMainForm1 form(m_folder.programFile());
    form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->setText(typed);
    QCOMPARE(form.MakeJob().SaveFolder, expected);
}

// Ctrl+O and double-clicks on the drop panel or below the rows open the file chooser; a
// double-click on a row does not.
void TestMainForm::addFiles_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Ctrl+O") << "ctrl-o" << true;
    QTest::newRow("a double-click on the drop panel") << "panel" << true;
    QTest::newRow("a double-click below the rows") << "below" << true;
    QTest::newRow("a double-click on a row") << "row" << false;
}

void TestMainForm::addFiles()
{
    QFETCH(QString, how);
    QFETCH(bool, opens);
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* list = form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    // A folder with two video files and one text file, all empty.
    QTemporaryDir clips;
    for (const char* name : {"b.mp4", "a.avi", "c.txt"}) {
        QFile file(QDir(clips.path()).filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // c.txt is dropped first in the "below" and "row" cases, so the list already has a row.
    const QString first = QDir(clips.path()).filePath(QStringLiteral("c.txt"));
    if (how == QLatin1String("ctrl-o")) {
        QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    } else if (how == QLatin1String("panel")) {
        // (100, 60) lies within the 374x120 drop panel.
        QTest::mouseDClick(form.findChild<QWidget*>(QStringLiteral("Panel11")), Qt::LeftButton, {}, QPoint(100, 60));
    } else {
        form.DropFiles({first});
        // A row's centre, or (100, 100), which falls below the single row in a list 120 pixels
        // high.
        const QPoint at =
            how == QLatin1String("row") ? list->visualRect(list->model()->index(0, 0)).center() : QPoint(100, 100);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Returns the chooser while it is open, and null once it has closed.
    QFileDialog* dialog = form.AddFilesDialog();
    QCOMPARE(dialog != nullptr, opens);
    if (!opens)
        return;
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->isModal());
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    const QStringList filters = dialog->nameFilters();
    // The first filter, which is also the one selected, names video types including mp4 and avi.
    // The last filter matches every file.
    QVERIFY2(filters.value(0).startsWith(QString::fromUtf8("動画ファイル (")) &&
                 filters.value(0).contains(QStringLiteral("*.mp4")) &&
                 filters.value(0).contains(QStringLiteral("*.avi")),
             qPrintable(filters.join(QLatin1String(" | "))));
    QCOMPARE(dialog->selectedNameFilter(), filters.value(0));
    QVERIFY2(filters.last().endsWith(QStringLiteral("(*)")), qPrintable(filters.last()));
    // The window's own work goes on while the chooser is open; a second request opens no other.
    QTest::keyClick(list, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(form.AddFilesDialog(), dialog);

    dialog->setDirectory(clips.path());
    // Quoted names select both files at once.
    dialog->selectFile(QStringLiteral("\"b.mp4\" \"a.avi\""));
    QMetaObject::invokeMethod(dialog, "accept"); // as its open button does
    // Waits for the accepted chooser to close before checking the list.
    QTRY_VERIFY(!form.AddFilesDialog());
    QStringList expected{QDir(clips.path()).filePath(QStringLiteral("a.avi")),
                         QDir(clips.path()).filePath(QStringLiteral("b.mp4"))};
    // Only the "below" case had c.txt dropped first. The list is sorted, so it follows a.avi and
    // b.mp4.
    if (how == QLatin1String("below"))
        expected.append(first);
    QCOMPARE(list->items(), expected);
    // As dropped files do, they hide the drop panel and turn the start buttons on.
    QVERIFY(!form.findChild<QWidget*>(QStringLiteral("Panel11"))->isVisible());
    QVERIFY(form.findChild<QWidget*>(QStringLiteral("Button10"))->isEnabled());
}

// Closing the window while the chooser is open must close the chooser, save the settings, and add
// nothing to the list.
void TestMainForm::addFilesChooserClosesWithTheWindow()
{
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.AddFiles();
    // QPointer becomes null once the dialog is deleted, which QTRY_VERIFY waits for below.
    QPointer<QFileDialog> dialog = form.AddFilesDialog();
    QVERIFY(dialog && dialog->isVisible());
    form.close();
    QVERIFY(!form.isVisible());
    QTRY_VERIFY(!dialog);
    QVERIFY(QFileInfo::exists(form.SettingsFile()));
    QCOMPARE(form.findChild<TListBox*>(QStringLiteral("ListBox1"))->count(), 0);
}

void TestMainForm::videoTypesAreTheDesktopEntrys()
{
    QFile entry(QStringLiteral(KAVETTA_DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QStringList listed;
    // The last "MimeType=" line wins. mid(9) skips that nine-character prefix, and SkipEmptyParts
    // drops the empty piece after a trailing semicolon. For example,
    // "MimeType=video/mp4;video/x-msvideo;" gives two types.
    for (const QByteArray& line : entry.readAll().split('\n')) {
        if (line.startsWith("MimeType="))
            listed = QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }
    // Compared in order, so the program's list and the desktop entry must list the types in the
    // same sequence.
    QCOMPARE(videoMimeTypes(), listed);
}

void TestMainForm::chromeButtons()
{
    // Created before the window, so the guide's URL is captured rather than opened.
    DesktopRecorder desktop;
    ModalBoxRecorder boxes;
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto click = [&](const char* name) {
        QTest::mouseClick(form.findChild<QWidget*>(QString::fromLatin1(name)), Qt::LeftButton);
    };

    // The user guide is Readme.txt in the program folder, handed to the desktop as a file URL with
    // no box shown.
    click("Button3");
    QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("Readme.txt")))});
    QCOMPARE(boxes.texts(), QStringList());
    // The project has no information page of its own: "info." tells about the program instead.
    click("Button4");
    QCOMPARE(desktop.urls.size(), 1);
    QTRY_COMPARE(boxes.boxes().size(), 1); // once the encoder has told its version
    QVERIFY(boxes.texts().at(0).startsWith(QStringLiteral("Kavetta ver." KAVETTA_VERSION "\n")));

    // After minimizing, the window is restored so the close button can be clicked.
    click("Button2");
    QVERIFY(form.windowState() & Qt::WindowMinimized);
    form.showNormal();
    click("Button1");
    QVERIFY(!form.isVisible());
}

void TestMainForm::userGuideWithoutAnOpener()
{
    // No program on the path to hand the guide to: the box says where it is.
    QTemporaryDir emptyFolder;
    // With PATH pointing at an empty folder and BROWSER unset, the guide has nothing to open it,
    // so the window falls back to a message box.
    const ScopedVariable path("PATH", QFile::encodeName(emptyFolder.path()));
    const ScopedVariable browser("BROWSER", std::nullopt);
    ModalBoxRecorder boxes;
    // The failure sounds exactly one beep.
    BeepCounter beeps;
    m_folder.writeProfile();
    TMainForm1 form(m_folder.programFile());
    QTest::mouseClick(form.findChild<QWidget*>(QStringLiteral("Button3")), Qt::LeftButton);
    QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8("ユーザーズガイドを開けませんでした。\n"
                                                          "次のファイルをテキストエディタなどで開いて下さい。\n") +
                                        m_folder.filePath(QStringLiteral("Readme.txt"))});
    QCOMPARE(boxes.boxes().at(0).kind, Framework::ModalBox::Kind::Message);
    QCOMPARE(beeps.count(), 1);
}

void TestMainForm::informationBox_data()
{
    // The installed flag moves the settings file and presets from the program folder to the user's
    // config folder, and the default save folder to the user's Videos folder.
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QByteArray>("encoder"); // the stand-in's script; empty: no encoder anywhere
    QTest::addColumn<QString>("expected");
    // "<program>" stands for the program folder, "<home>" for the user's home folder.
    const QString head = QStringLiteral("Kavetta ver." KAVETTA_VERSION "\n\n");
    QTest::newRow("portable")
        << false << QByteArray("#!/bin/sh\necho 'ffmpeg version 9.9-stand-in Copyright'\necho 'built with cc'\n")
        << head + QString::fromUtf8("エンコーダ:\n    <program>/ffmpeg\n    ffmpeg version 9.9-stand-in Copyright\n"
                                    "設定ファイル:\n    <program>/Tolvane.ini\n"
                                    "プリセット:\n    <program>/profile.txt\n"
                                    "変換の記録:\n    <home>/cache/kavetta/kavetta-run.log\n"
                                    "既定の保存先:\n    <program>");
    QTest::newRow("installed, an encoder that says nothing")
        << true << QByteArray("#!/bin/sh\nexit 1\n")
        << head + QString::fromUtf8("エンコーダ:\n    <program>/ffmpeg\n    (バージョンを確認できませんでした)\n"
                                    "設定ファイル:\n    <home>/config/kavetta/Tolvane.ini\n"
                                    "プリセット:\n    <home>/config/kavetta/profile.txt\n"
                                    "変換の記録:\n    <home>/cache/kavetta/kavetta-run.log\n"
                                    "既定の保存先:\n    <home>/Videos");
    // With no encoder in the program folder and an empty PATH, the box reports that the encoder
    // cannot be found.
    QTest::newRow("no encoder") << false << QByteArray()
                                << head + QString::fromUtf8("エンコーダ:\n    ffmpeg が見つかりません\n"
                                                            "設定ファイル:\n    <program>/Tolvane.ini\n"
                                                            "プリセット:\n    <program>/profile.txt\n"
                                                            "変換の記録:\n    <home>/cache/kavetta/kavetta-run.log\n"
                                                            "既定の保存先:\n    <program>");
}

void TestMainForm::informationBox()
{
    QFETCH(bool, installed);
    QFETCH(QByteArray, encoder);
    QFETCH(QString, expected);
    // Supplies the home and config folders that the expected text refers to.
    UserFolders user;
    QTemporaryDir emptyFolder;
    // Set only when no encoder should be found anywhere.
    std::optional<ScopedVariable> path;
    // A separate folder, so the "installed" marker and the encoder script never reach m_folder.
    ProgramFolder folder;
    folder.writeProfile();
    if (installed) {
        // The presence of this file marks the program as installed.
        folder.writeFile(QStringLiteral("installed"), QByteArray());
        // The user's own presets are the ones in use.
        QVERIFY(QDir().mkpath(user.configFolder()));
        QFile own(user.configFolder() + QStringLiteral("/profile.txt"));
        QVERIFY(own.open(QIODevice::WriteOnly));
        // An installed program reads its presets from the user's config folder, so a profile is
        // placed there.
        own.write(ProgramFolder::defaultProfile());
    }
    if (encoder.isEmpty()) {
        path.emplace("PATH", QFile::encodeName(emptyFolder.path()));
    } else {
        // The program folder is searched first.
        folder.writeFile(QStringLiteral("ffmpeg"), encoder);
        // Without execute permission, the script could not be run as the encoder.
        QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("ffmpeg")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    ModalBoxRecorder boxes;
    TMainForm1 form(folder.programFile());
    auto* button = form.findChild<QWidget*>(QStringLiteral("Button4"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The box comes once the encoder has answered; a second click meanwhile asks nothing more.
    if (!encoder.isEmpty())
        QTest::mouseClick(button, Qt::LeftButton);
    // Fills in the placeholders after the folders exist, since their paths are known only now.
    expected.replace(QStringLiteral("<program>"), folder.path()).replace(QStringLiteral("<home>"), user.home());
    QTRY_COMPARE(boxes.texts(), QStringList{expected});
    // A short wait after the first box, to catch any late second box.
    QTest::qWait(50);
    QCOMPARE(boxes.texts().size(), 1);
    QCOMPARE(boxes.boxes().at(0).kind, Framework::ModalBox::Kind::Message);
}

// The encoder's version for the box, asked without waiting: the first line it writes to its
// standard output once it has ended, or nothing. The answer always comes later than start() and
// only once; a program that does not end in time is killed and reaped before it comes.
void TestMainForm::firstLineProbe_data()
{
    // The script body, the time limit in milliseconds, and the expected answer.
    QTest::addColumn<QByteArray>("script"); // empty: no such program
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("expected");
    QTest::newRow("prints lines") << QByteArray("echo 'ffmpeg version 9.9-stand-in Copyright'\necho 'built with cc'\n")
                                  << 20000 << QStringLiteral("ffmpeg version 9.9-stand-in Copyright");
    QTest::newRow("writes to its standard error only")
        << QByteArray("echo 'ffmpeg version 9.9' >&2\n") << 20000 << QString();
    // The script writes a line but is killed at 500 ms before it ends, so the answer is empty.
    QTest::newRow("never ends") << QByteArray("echo 'ffmpeg version 9.9'\nexec sleep 60\n") << 500 << QString();
    // With an empty script no file is written, so starting the program fails.
    QTest::newRow("cannot be started") << QByteArray() << 20000 << QString();
}

void TestMainForm::firstLineProbe()
{
    QFETCH(QByteArray, script);
    QFETCH(int, timeoutMs);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("ffmpeg"));
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Its id, to see that it is gone when the answer comes.
        file.write("#!/bin/sh\necho \"$$\" >\"$0.pid\"\n" + script);
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    FirstLineProbe probe;
    QSignalSpy answers(&probe, &FirstLineProbe::answered);
    probe.start(program, {QStringLiteral("-version")}, timeoutMs);
    // No answer may arrive during start() itself.
    QCOMPARE(answers.count(), 0);
    // The wait allows 20 seconds beyond the probe's own limit.
    QVERIFY(answers.wait(timeoutMs + 20000));
    QCOMPARE(answers.at(0).at(0).toString(), expected);
    if (!script.isEmpty()) {
        QFile pidFile(program + QStringLiteral(".pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        QVERIFY(pid > 0);
        // Signal 0 fails only once the process no longer exists. An unreaped child would still
        // accept it, so -1 shows that the probe reaped the child.
        QCOMPARE(::kill(pid, 0), -1); // gone, not even left to be reaped
    }
    QTest::qWait(50);
    // Checks that no second answer follows.
    QCOMPARE(answers.count(), 1);
}

// Provides the test program's main function for this test class.
KAVETTA_TEST_MAIN(TestMainForm)
#include "test_main_form.moc"
