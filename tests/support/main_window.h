#pragma once

// For tests that link the program's app library.
#include "browse_edit.h"
#include "conversion_run.h"
#include "main_form.h"
#include "multi_col_combo.h"
#include "program_folder.h"
#include "progress_form.h"

#include <QApplication>

// Makes a main window ready to run as a user leaves it: started from the program folder, the
// second preset (mp4 with aac) chosen, and the given save folder.
inline void readyToRun(TMainForm1& form, const ProgramFolder& program, const QString& saveFolder)
{
    form.setCommandLine({program.programFile()});
    form.findChild<TMultiColComboBox*>(QStringLiteral("C2_00"))->setItemIndex(1);
    form.C2_00Change();
    form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->setText(saveFolder);
}

// The run going on in the window, if any.
inline TConversionRun* currentRun(const TMainForm1& form)
{
    return form.findChild<TConversionRun*>();
}

// The progress window of the run going on, until it has been destroyed.
inline TProgressForm1* progressWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* progress = qobject_cast<TProgressForm1*>(window))
            return progress;
    }
    return nullptr;
}
