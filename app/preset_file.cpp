#include "preset_file.h"

#include "exceptions.h"
#include "text_file.h"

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
