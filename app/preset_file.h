#pragma once

#include <QString>
#include <QStringList>

// The preset file: "profile.txt" beside the program. When the program keeps its work files in
// the user's folders (installed, or its folder read-only), a "profile.txt" in the user's
// configuration folder is read instead, so a user can have presets of their own there.
QString presetFilePath(const QString& applicationDirectory);

// The lines of the preset file in file order: UTF-8 or Shift-JIS, ended by CR LF, CR or LF, the
// empty text after a final line break not being a line. A file that cannot be opened or read
// raises the file-open error naming its full path.
//
// A preset row holds at most kMaxPresetLineLength characters. A longer line (in practice only
// a damaged or binary file has one) keeps its first kMaxPresetLineLength characters, so the rest
// of the file still loads and such a row costs no more to draw than any other.
QStringList readPresetLines(const QString& path);

constexpr int kMaxPresetLineLength = 4095;

// The header row of the preset list: an empty name and the column titles.
QString presetHeaderRow();
