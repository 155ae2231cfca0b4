#pragma once

#include <QString>
#include <QStringList>

// The program's arguments as it was started with them, argument 0 (the program) included,
// each with the exact bytes it was given.
QStringList commandLineArguments(int argc, const char* const* argv);

// Start-up: builds the main window for the given program file, which takes the paths among the
// arguments at its first activation, and runs the message loop until it closes. An error on the
// way is shown in the error box. The exit code is always 0.
int runKavetta(const QString& programFile, const QStringList& arguments = QStringList());
