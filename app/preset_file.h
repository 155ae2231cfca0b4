#pragma once

#include <QString>
#include <QStringList>

// The lines of the preset file in file order. A file that cannot be opened or read raises
// the file-open error naming its full path.
QStringList readPresetLines(const QString& path);

// The header row of the preset list: an empty name and the column titles.
QString presetHeaderRow();
