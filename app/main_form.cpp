#include "main_form.h"

#include "ui_main_form.h"

#include "add_files.h"
#include "application.h"
#include "command_lines.h"
#include "conversion_run.h"
#include "dialogs.h"
#include "drive_combo_box.h"
#include "encoder_tables.h"
#include "files.h"
#include "fonts.h"
#include "hint_window.h"
#include "information.h"
#include "ini_file.h"
#include "input_list.h"
#include "main_window_geometry.h"
#include "preset_file.h"
#include "presets.h"
#include "run_presenter.h"
#include "search_file.h"
#include "settings.h"
#include "shadow_label.h"
#include "shell.h"
#include "spin_edit.h"
#include "standard_controls.h"
#include "work_files.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

TMainForm1::TMainForm1(const QString& programFile, QWidget* parent)
    : TForm(parent), ui(std::make_unique<Ui::TMainForm1>()), m_programFile(programFile)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(MainWindowGeometry::kSize);
    move(MainWindowGeometry::kDefaultPosition);
    Framework::usePixelSizes(this);
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels)
        label->adjustSize();
    setDragByBackground(true);
    // Work parts of the window that the user never sees.
    for (QWidget* hidden : {static_cast<QWidget*>(ui->Memo0), static_cast<QWidget*>(ui->C2_04),
                            static_cast<QWidget*>(ui->Button0), static_cast<QWidget*>(ui->DriveComboBox1)})
        hidden->hide();

    // The setting captions show their shadow only: the highlight copy is off.
    const auto shadowLabels = findChildren<TShadowLabel*>();
    for (TShadowLabel* label : shadowLabels)
        label->Highlight()->setVisible(false);
    Framework::setThumbLength(ui->TrackBar1, 30);
    // The blank start of the thumbnail option's caption is the room of the seconds field.
    Framework::startTextAfter(ui->CheckBox2, ui->SpinEdit1->geometry().right() + 4);

    // Every hint of the program: a rounded khaki box with bold white text over a gray shadow.
    m_appHint = new TAppHint(this);
    m_appHint->setHintStyle(hsRoundRect);
    m_appHint->setBrush(QBrush(QColor(192, 192, 131), Qt::SolidPattern));
    m_appHint->setBGColor(Qt::black);
    m_appHint->setFont(Framework::pixelFont(Framework::gothicFace(), 16, true));
    m_appHint->setFontColor(Qt::white);
    m_appHint->setShadowColor(QColor(128, 128, 128));
    m_appHint->setShadowVisible(true);
    m_appHint->setHintPause(500);
    m_appHint->setHintHidePause(2500);
    m_appHint->setHintShortPause(0);
    m_appHint->Loaded();

    Framework::onEvent(ui->Button1, &TPCVFadeButton::clicked, this, &TMainForm1::Button1Click);
    Framework::onEvent(ui->Button2, &TPCVFadeButton::clicked, this, &TMainForm1::Button2Click);
    Framework::onEvent(ui->Button3, &TPCVFadeButton::clicked, this, &TMainForm1::Button3Click);
    Framework::onEvent(ui->Button4, &TPCVFadeButton::clicked, this, &TMainForm1::Button4Click);
    Framework::onEvent(ui->CheckBox2, &QCheckBox::toggled, this, &TMainForm1::CheckBox2Click);
    Framework::onEvent(ui->C1_03, &TLMDBrowseEdit::changed, this, &TMainForm1::C1_03Change);
    Framework::onEvent(ui->C1_03, &TLMDBrowseEdit::editingFinished, this, &TMainForm1::C1_03Exit);
    Framework::onEvent(ui->C2_00, &TMultiColComboBox::changed, this, &TMainForm1::C2_00Change);
    Framework::onEvent(ui->Button5, &TPCVFadeButton::clicked, this, &TMainForm1::Button5Click);
    Framework::onEvent(ui->Button10, &TPCVFadeButton::clicked, this, &TMainForm1::Button10Click);
    Framework::onEvent(ui->Button11, &TPCVFadeButton::clicked, this, &TMainForm1::Button11Click);
    Framework::onEvent(ui->Button0, &QPushButton::clicked, this, &TMainForm1::Button0Click);

    // Files and folders may be dropped anywhere on the window.
    SearchFile1 = new TSearchFile(this);
    SearchFile1->setRecursive(true);
    m_inputList = std::make_unique<TInputList>(this, ui->ListBox1, ui->Panel11,
                                               QList<QWidget*>{ui->Button10, ui->Button11}, SearchFile1);
    m_applicationDirectory = Platform::applicationDirectoryOf(m_programFile);
    m_settingsFile = settingsFilePath(m_applicationDirectory);
    fillPresetLists();
    setUpKeyboard();
}

void TMainForm1::setUpKeyboard()
{
    // The groups in the order a user fills them in, then the painted buttons, which take the
    // focus by Tab only, so a click on a start button leaves a number typed in a field as typed.
    const QList<QWidget*> order{ui->ListBox1,  ui->C2_00,
                                ui->C1_03, // its text, then its "..." button
                                ui->CheckBox1, ui->CheckBox2, ui->SpinEdit1, ui->DigitBar1, ui->DigitBar2,
                                ui->TrackBar1, ui->DigitBar3, ui->TrackBar2, ui->Button5,   ui->Button10,
                                ui->Button11,  ui->Button3,   ui->Button4,   ui->Button2,   ui->Button1};
    for (qsizetype index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order.at(index - 1), order.at(index));
    ui->ListBox1->setFocus();

    const auto shortcut = [this](const QKeySequence& keys, void (TMainForm1::*handler)()) {
        auto* action = new QShortcut(keys, this);
        connect(action, &QShortcut::activated, this, handler);
    };
    // A press only where the button could be clicked: a disabled start button starts nothing.
    const auto start = [this] {
        if (ui->Button10->isEnabled())
            Button10Click();
    };
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, start);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm1::AddFiles);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &TMainForm1::Button1Click);

    ui->ListBox1->viewport()->installEventFilter(this);
    ui->Panel11->installEventFilter(this);
}

// The run and its presenter are children of the window: a run still going is ended there,
// with no child process left behind.
TMainForm1::~TMainForm1() = default;

void TMainForm1::fillPresetLists()
{
    const QStringList lines = readPresetLines(presetFilePath(m_applicationDirectory));
    setUpPresetList(*ui->C2_00);
    fillPresetList(*ui->C2_00, lines);
    setUpCodecList(*ui->C2_04);
    fillCodecList(*ui->C2_04);
}

void TMainForm1::C2_00Change()
{
    applyPreset({ui->C2_00, ui->C2_04, ui->TrackBar1, ui->TrackBar2, ui->DigitBar1, ui->DigitBar2, ui->DigitBar3});
}

void TMainForm1::FormActivate()
{
    if (m_tag != 0)
        return;
    ApplySettings();
    TakeCommandLine();
    m_tag = 1;
}

void TMainForm1::ApplySettings()
{
    readSettings(TIniFile(m_settingsFile), settingsControls());
}

void TMainForm1::FormClose()
{
    C1_03Exit();
    // A failed write is shown and the window closes anyway: the settings are lost either way,
    // and a window that could never close would trap the user.
    Framework::runHandler([this] {
        TIniFile ini(m_settingsFile);
        writeSettings(ini, settingsControls());
    });
}

TSettingsControls TMainForm1::settingsControls()
{
    TSettingsControls controls;
    controls.window = this;
    controls.presets = ui->C2_00;
    controls.frameRateBar = ui->DigitBar1;
    controls.videoBitRateBar = ui->DigitBar2;
    controls.sampleRateBar = ui->TrackBar1;
    controls.audioBitRateBar = ui->DigitBar3;
    controls.sizeBar = ui->TrackBar2;
    controls.saveFolder = ui->C1_03;
    controls.twoPass = ui->CheckBox1;
    controls.thumbnail = ui->CheckBox2;
    controls.thumbnailSecond = ui->SpinEdit1;
    controls.applyPreset = [this] { C2_00Change(); };
    controls.thumbnailClicked = [this] { CheckBox2Click(); };
    controls.defaultSaveFolder = defaultSaveFolder(m_applicationDirectory);
    return controls;
}

void TMainForm1::TakeCommandLine()
{
    m_inputList->takePaths(m_commandLine.mid(1));
}

void TMainForm1::DropFiles(const QStringList& files)
{
    m_inputList->DropFiles(files);
}

void TMainForm1::AddFiles()
{
    if (m_run || m_addFilesDialog)
        return;
    QString folder = m_addFilesFolder;
    if (folder.isEmpty() && ui->ListBox1->count() > 0)
        folder = Platform::applicationDirectoryOf(ui->ListBox1->itemText(0));
    m_addFilesDialog = makeAddFilesDialog(this, folder);
    connect(m_addFilesDialog, &QFileDialog::filesSelected, this, [this](const QStringList& files) {
        if (files.isEmpty())
            return;
        m_addFilesFolder = Platform::applicationDirectoryOf(files.first());
        DropFiles(files);
    });
    m_addFilesDialog->open();
}

QFileDialog* TMainForm1::AddFilesDialog() const
{
    return m_addFilesDialog.data();
}

bool TMainForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool emptyPart =
            watched == ui->Panel11 || (watched == ui->ListBox1->viewport() && !ui->ListBox1->indexAt(at).isValid());
        if (emptyPart) {
            AddFiles();
            return true;
        }
    }
    return TForm::eventFilter(watched, event);
}

void TMainForm1::Button5Click()
{
    m_inputList->clear();
}

void TMainForm1::Button1Click()
{
    close();
}

void TMainForm1::Button2Click()
{
    Framework::minimizeApplication();
}

void TMainForm1::Button3Click()
{
    // Without an opener the desktop would say nothing: the user learns where the guide is.
    const QString guide = Platform::joinPath(m_applicationDirectory, QStringLiteral("Readme.txt"));
    if (!Framework::shellOpenDocument(guide))
        Framework::showMessage(userGuideNotOpenedText(guide));
}

QString TMainForm1::InformationPageAddress() const
{
    return QString::fromUtf8(KAVETTA_HOMEPAGE);
}

void TMainForm1::Button4Click()
{
    // While the project has no page of its own, the program tells what a user asking for help
    // needs: version, encoder and the folders in use.
    const QString address = InformationPageAddress();
    if (!address.isEmpty()) {
        Framework::shellOpenUrl(address);
        return;
    }
    // The encoder is asked for its version without waiting on it; the box comes with its answer.
    if (m_informationProbe)
        return;
    const ProgramInformation information = programInformation(m_applicationDirectory);
    if (information.encoder.isEmpty()) {
        Framework::showMessage(informationText(information));
        return;
    }
    m_informationProbe = new FirstLineProbe(this);
    connect(m_informationProbe, &FirstLineProbe::answered, this, [this, information](const QString& line) {
        std::exchange(m_informationProbe, nullptr)->deleteLater();
        ProgramInformation answered = information;
        answered.encoderVersionLine = line;
        Framework::showMessage(informationText(answered));
    });
    m_informationProbe->start(information.encoder, {QStringLiteral("-version")}, kEncoderAnswerMilliseconds);
}

void TMainForm1::CheckBox2Click()
{
    ui->SpinEdit1->setEnabled(ui->CheckBox2->isChecked());
}

void TMainForm1::C1_03Change()
{
    // Each "/" typed is the start of the next folder's name, not a separator to drop.
    if (!ui->C1_03->changeIsTyped())
        C1_03Exit();
    ui->C1_03->setToolTip(Platform::excludeTrailingSeparator(ui->C1_03->Text()));
}

void TMainForm1::C1_03Exit()
{
    const QString folder = ui->C1_03->Text();
    const QString trimmed = Platform::excludeTrailingSeparator(folder);
    if (trimmed != folder)
        ui->C1_03->setText(trimmed);
}

TConversionJob TMainForm1::MakeJob()
{
    TConversionJob job;
    job.InputFiles = ui->ListBox1->items();
    // The encoder works in a folder of its own: a relative save folder means the current one's,
    // and "~" the home folder, as a shell has it. Blanks alone name no folder.
    const QString folder = ui->C1_03->Text();
    if (!folder.trimmed().isEmpty())
        job.SaveFolder = Platform::excludeTrailingSeparator(Platform::resolvedAbsolutePath(
            Platform::expandHomeFolder(folder, Platform::homeFolder()), Platform::currentFolder()));
    // The values as the encoder takes them, read from the controls once.
    const TPreset preset = chosenPreset(*ui->C2_00);
    TEncoding& encoding = job.Encoding;
    encoding.Extension = lowerAscii(preset.Extension);
    encoding.VideoCodec = lowerAscii(ui->C2_04->GetSelectedText());
    encoding.AudioCodec = lowerAscii(preset.AudioCodec);
    const PictureSize& size = entryAt(kPictureSizes, ui->TrackBar2->value());
    encoding.PictureSize = QLatin1String(size.size);
    encoding.Aspect = QLatin1String(size.aspect);
    encoding.SampleRate = entryAt(kSampleRates, ui->TrackBar1->value());
    encoding.FrameRate = ui->DigitBar1->Position();
    encoding.VideoBitRate = ui->DigitBar2->Position();
    encoding.AudioBitRate = ui->DigitBar3->Position();
    encoding.PassCount = ui->CheckBox1->isChecked() ? 2 : 1;
    job.Thumbnail = ui->CheckBox2->isChecked();
    // The second is read only when a thumbnail is asked for, as the thumbnail command reads it.
    if (job.Thumbnail)
        job.ThumbnailSecond = ui->SpinEdit1->readValue();
    job.ApplicationDirectory = m_applicationDirectory;
    // The user's cache folder may not exist yet; the run makes it.
    job.StillFolder = Platform::workFolder(m_applicationDirectory, Platform::userCacheFolder());
    return job;
}

void TMainForm1::Button0Click()
{
    if (m_run)
        return;
    TConversionJob job = MakeJob();
    if (job.InputFiles.isEmpty())
        return;
    // Without a save folder nothing starts: the user is told what is missing.
    if (job.SaveFolder.isEmpty()) {
        Framework::showMessage(QString::fromUtf8("保存先フォルダを指定してください。"));
        return;
    }
    // The folder the outputs go to, as it is meant from here on.
    if (job.SaveFolder != ui->C1_03->Text())
        ui->C1_03->setText(job.SaveFolder);
    m_run = new TConversionRun(std::move(job), this);
    // The close button still takes its click: a close request stops the run.
    m_presenter = new TRunPresenter(*m_run, *this, {ui->Button1});
    // From the event loop, so that nothing of the run lies beneath the end messages' boxes.
    connect(m_run, &TConversionRun::finished, this, &TMainForm1::runFinished, Qt::QueuedConnection);
    m_run->start();
}

void TMainForm1::runFinished(const TRunReport& report)
{
    std::exchange(m_run, nullptr)->deleteLater();
    // The presenter stays reachable while its boxes are open, so a close request can end them.
    m_presenter->showEnd(report);
    std::exchange(m_presenter, nullptr)->deleteLater();
    if (report.closeRequested)
        close();
}

void TMainForm1::Button10Click()
{
    Button0Click();
}

void TMainForm1::Button11Click()
{
    // Media come and go while the program runs: the list is read at each press.
    ui->DriveComboBox1->Update();
    bool found = false;
    for (int item = 0; item < ui->DriveComboBox1->count(); ++item) {
        // Every drive is probed and the last match wins; a drive that cannot be examined is
        // no medium.
        try {
            const QString candidate = Platform::joinPath(ui->DriveComboBox1->RootPath(item), QStringLiteral("VIDEO"));
            if (Platform::folderExists(candidate)) {
                ui->C1_03->setText(candidate);
                found = true;
            }
        } catch (const std::exception&) {
        }
    }
    if (found) {
        Button0Click();
        return;
    }
    Framework::showMessage(
        QString::fromUtf8("外部メディアがPCに差し込まれていないか,外部メディア内にVIDEOフォルダが存在しま"
                          "せん。\nご確認の上,もう一度実行して下さい。"));
}

void TMainForm1::closeBySignal(int signalNumber)
{
    // The run's log tells what asked it to stop; the rest is the window's close.
    if (m_run && m_run->isRunning())
        m_run->requestClose(signalNumber);
    close();
}

void TMainForm1::closeEvent(QCloseEvent* event)
{
    // A box nobody will answer must not hold the program: it closes as its cancel answer would.
    if (m_presenter)
        m_presenter->dismiss();
    Framework::closeModalBoxes();
    // The run stops first (what its pass wrote is taken back); the window closes at its end.
    if (m_run && m_run->isRunning()) {
        event->ignore();
        m_run->requestClose();
        return;
    }
    TForm::closeEvent(event);
}
