#include "preset_file.h"

#include "exceptions.h"
#include "text_file.h"

QStringList readPresetLines(const QString& path)
{
    const auto bytes = Platform::readFileBytes(path);
    if (!bytes)
        throw EFOpenError(path);
    return Platform::splitLines(Platform::decodeText(*bytes));
}

QString presetHeaderRow()
{
    return QString::fromUtf8(",[拡張子],[ｻｲｽﾞ],[ｺｰﾃﾞｯｸ],[ﾌﾚｰﾑﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ],[ｺｰﾃﾞｯｸ],[ｻﾝﾌﾟﾙﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ]");
}
