#pragma once

#include <QString>

// Where the programs this program starts are found.
namespace Platform {

// The encoder's program name; command texts carry this name.
QString encoderProgramName();

// The program file to start for a bare program name: the application directory first, then
// the folders of PATH. A name with a slash is taken as the path itself. Empty when it is found
// nowhere.
QString findProgram(const QString& name, const QString& applicationDirectory);

} // namespace Platform
