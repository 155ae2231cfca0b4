#pragma once

#include "conversion_job.h"
#include "form.h"
#include "paths.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class TMainForm1;
}
class QFileDialog;
class TAppHint;
class FirstLineProbe;
class TConversionRun;
class TRunPresenter;
struct TRunReport;
class TInputList;
class TSearchFile;
struct TSettingsControls;

// The program's one permanent window: a borderless, skinned window dragged by its background,
// with the input, settings and output groups below a header bar of four small buttons.
class TMainForm1 : public TForm
{
    Q_OBJECT
public:
    // Builds the window for the given program file; its folder is the application directory.
    // Raises the file-open error when the preset file beside the program cannot be read.
    explicit TMainForm1(const QString& programFile = Platform::applicationFilePath(), QWidget* parent = nullptr);
    ~TMainForm1() override;

    const QString& ApplicationDirectory() const { return m_applicationDirectory; }
    const QString& ProgramFile() const { return m_programFile; }
    // "Tolvane.ini", read at the first activation and written when the window closes.
    const QString& SettingsFile() const { return m_settingsFile; }

    // 0 until the first activation has run to its end, then 1.
    int Tag() const { return m_tag; }

    // Starts a conversion run of the listed files and returns at once; the run's end comes back
    // as runFinished. Nothing happens while a run goes on or when the list is empty.
    void Button0Click();
    void Button10Click();
    // Converts straight onto a medium: the last drive whose top folder holds VIDEO becomes
    // the save folder.
    void Button11Click();
    // A close signal of the system (SIGTERM and its kind): the window closes as with "×"; a box
    // that is open closes as its cancel answer, a run going on stops first and its log says why.
    void closeBySignal(int signalNumber);

    // What a run started now would do: the listed files, the save folder, the chosen preset and
    // the values and options as the window shows them.
    TConversionJob MakeJob();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox2Click();
    // The hint follows the folder as typed; a folder set whole loses a trailing separator.
    void C1_03Change();
    // The user is done with the folder (Return, or the focus left it): it is taken as it will be
    // used, without a trailing separator.
    void C1_03Exit();
    // Applies the chosen preset to the controls it sets.
    void C2_00Change();
    void Button5Click();

    // Expands dropped and named folders into the input list; the input list takes its finds.
    TSearchFile* SearchFile1 = nullptr;
    // Takes files into the input list as a drop onto the window does, in the order given.
    void DropFiles(const QStringList& files);
    // Opens the chooser of files to add (Ctrl+O, a double-click on the empty list); the files
    // chosen join the list as dropped files do. Nothing during a run or while one is open.
    void AddFiles();
    // The chooser AddFiles opened, while it is open.
    QFileDialog* AddFilesDialog() const;
    // The arguments the first activation takes (argument 0 is the program, not taken), as the
    // program was started with them; none unless set.
    void setCommandLine(const QStringList& arguments) { m_commandLine = arguments; }

    // Address of the information page, a build setting; empty while the project has none.
    QString InformationPageAddress() const;

protected:
    void FormActivate() override;
    void FormClose() override;

    // The steps of the first activation that bring in the last session and the command line.
    virtual void ApplySettings();
    virtual void TakeCommandLine();

    // A close request during a run stops the run first and closes once it has ended.
    void closeEvent(QCloseEvent* event) override;
    // A double-click on the empty part of the input list or on the drop panel adds files.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The run has ended: it and its windows go, and the user is told how it went.
    void runFinished(const TRunReport& report);
    void fillPresetLists();
    void setUpKeyboard();
    TSettingsControls settingsControls();

    std::unique_ptr<Ui::TMainForm1> ui;
    TAppHint* m_appHint = nullptr;
    QString m_programFile;
    QString m_applicationDirectory;
    QString m_settingsFile;
    int m_tag = 0;
    std::unique_ptr<TInputList> m_inputList;
    QStringList m_commandLine;
    // The run going on and its windows' side, from a start button's press to the run's end.
    TConversionRun* m_run = nullptr;
    TRunPresenter* m_presenter = nullptr;
    // The encoder's version being asked for the "info." box.
    FirstLineProbe* m_informationProbe = nullptr;
    QPointer<QFileDialog> m_addFilesDialog;
    // Where the chooser of files opens next: the folder of the last files chosen.
    QString m_addFilesFolder;
    static constexpr int kEncoderAnswerMilliseconds = 2000;
};
