/*
 * Works out where the preset file is, reads its lines with each one capped in length, and supplies
 * the header row that the preset list shows above the presets.
 */
#include "preset_file.h"

#include "exceptions.h"
#include "files.h"
#include "paths.h"
#include "text_file.h"
#include "work_files.h"

QString presetFilePath(const QString& applicationDirectory)
{
    const QString name = QStringLiteral("profile.txt");
    // The user's own copy wins only when the program keeps its work files in the user's folders
    // and that copy exists; otherwise the file beside the program is used, whether or not it
    // exists.
    if (!Platform::usesProgramFolder(applicationDirectory)) {
        const QString own = Platform::joinPath(Platform::userConfigFolder(), name);
        if (Platform::fileExists(own))
            return own;
    }
    return Platform::joinPath(applicationDirectory, name);
}

QStringList readPresetLines(const QString& path)
{
    const auto bytes = Platform::readFileBytes(path);
    if (!bytes)
        throw EFOpenError(path);
    QStringList lines = Platform::splitLines(Platform::decodeText(*bytes));
    for (QString& line : lines) {
        if (line.size() <= kMaxPresetLineLength)
            continue;
        qsizetype length = kMaxPresetLineLength;
        // A character outside the basic plane is kept whole or not at all.
        if (line.at(length - 1).isHighSurrogate())
            --length;
        line.truncate(length);
    }
    return lines;
}

QString presetHeaderRow()
{
    return QString::fromUtf8(",[拡張子],[ｻｲｽﾞ],[ｺｰﾃﾞｯｸ],[ﾌﾚｰﾑﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ],[ｺｰﾃﾞｯｸ],[ｻﾝﾌﾟﾙﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ]");
}
