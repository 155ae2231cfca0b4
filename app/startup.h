#pragma once

#include <QString>

// Start-up: builds the main window for the given program file and runs the message loop until
// it closes. An error on the way is shown in the error box. The exit code is always 0.
int runKavetta(const QString& programFile);
