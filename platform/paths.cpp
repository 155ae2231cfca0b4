#include "paths.h"

#include "file_names.h"

#include <climits>
#include <unistd.h>

namespace Platform {

QChar pathSeparator(PathStyle style)
{
    return style == PathStyle::Windows ? QLatin1Char('\\') : QLatin1Char('/');
}

static bool isDelimiter(QChar c, PathStyle style)
{
    if (style == PathStyle::Windows)
        return c == QLatin1Char('\\') || c == QLatin1Char(':');
    return c == QLatin1Char('/');
}

qsizetype lastDelimiter(const QString& path, PathStyle style)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isDelimiter(path.at(i), style))
            return i;
    }
    return -1;
}

QString applicationDirectoryOf(const QString& programFile, PathStyle style)
{
    const qsizetype last = lastDelimiter(programFile, style);
    if (last < 0)
        return QString();
    QString folder = programFile.left(last + 1);
    // Keep the separator of a root: nothing before it, or a drive colon / separator before it.
    if (folder.endsWith(pathSeparator(style)) && last > 0 && !isDelimiter(folder.at(last - 1), style))
        folder.chop(1);
    return folder;
}

QString extractFileName(const QString& path, PathStyle style)
{
    return path.mid(lastDelimiter(path, style) + 1);
}

QString extractFileBaseName(const QString& path, PathStyle style)
{
    const QString name = extractFileName(path, style);
    return name.chopped(extractFileExt(name, style).size());
}

QString extractFileExt(const QString& path, PathStyle style)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < lastDelimiter(path, style))
        return QString();
    return path.mid(dot);
}

bool endsWithSeparator(const QString& path, PathStyle style)
{
    return path.endsWith(pathSeparator(style));
}

QString excludeTrailingSeparator(const QString& path, PathStyle style)
{
    if (!endsWithSeparator(path, style))
        return path;
    if (style == PathStyle::Posix && path.size() == 1)
        return path;
    return path.left(path.size() - 1);
}

QString joinPath(const QString& folder, const QString& name, PathStyle style)
{
    if (endsWithSeparator(folder, style))
        return folder + name;
    return folder + pathSeparator(style) + name;
}

QString applicationFilePath()
{
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (length <= 0)
        return QString();
    return decodeFileName(QByteArray(buffer, int(length)));
}

} // namespace Platform
