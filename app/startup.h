#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCoreApplication;
class QIcon;
class QTranslator;
class TMainForm1;

// The program's arguments as it was started with them, argument 0 (the program) included,
// each with the exact bytes it was given.
QStringList commandLineArguments(int argc, const char* const* argv);

// What the command line asks for before any window: the usage for "--help" or "-h", the
// version for "--version", when that is the one argument and no file of that name is in the
// current folder (then it is a path like any other). Nothing when the arguments are paths.
std::optional<QString> commandLineText(const QStringList& arguments, const QString& applicationDirectory);
QString usageText(const QString& applicationDirectory);
QString versionText();

// The arguments with every path (argument 1 onward) made absolute against the current folder,
// naming what a shell would ("link/../x" beside where the link leads): the encoder runs in a
// folder of its own, where a relative path would mean nothing.
QStringList absoluteArguments(const QStringList& arguments, const QString& currentFolder);

// The program's icon: the one the installed desktop theme has, else the one built in.
QIcon programIcon();

// Qt's own texts (the buttons of message boxes, the folder chooser) in Japanese, as every window of
// the program is, whatever the locale: Qt's "qtbase_ja.qm" from the given folder, by default Qt's
// translations folder, installed on the application, which owns it. Nothing when the file is
// missing or unreadable: Qt's texts stay English and nothing is said.
QTranslator* loadQtTranslation(QCoreApplication& application, const QString& folder = QString());

// Called with the main window before it is shown; benchmarks and tests watch it through this.
using MainWindowWatch = std::function<void(TMainForm1&)>;

// Start-up: gives the windows the program's icon (window managers and task bars show it),
// builds the main window for the given program file, which takes the paths among the
// arguments at its first activation, and runs the message loop until it closes. An error on the
// way is shown in the error box. The exit code is always 0.
int runKavetta(const QString& programFile, const QStringList& arguments = QStringList(),
               const MainWindowWatch& watch = MainWindowWatch());

// The whole program as main() runs it: a text the command line asks for goes to standard
// output without a display being needed; otherwise the application object and the main window
// with the command line's paths, made absolute.
int runProgram(int argc, char** argv, const MainWindowWatch& watch = MainWindowWatch());
