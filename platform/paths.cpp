#include "paths.h"

#include "file_names.h"

#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

namespace {

// Where a path starts, and the rest after it. The start is "/" or nothing (relative) in the
// native style; in the Windows style "C:\" or "\\server\share\" (absolute), "C:" (that
// drive's current folder), "\" (the current drive's root) or nothing (relative).
struct PathStart
{
    QString start;
    QString rest;
};

PathStart splitStart(const QString& path, PathStyle style)
{
    const QChar separator = pathSeparator(style);
    if (style == PathStyle::Posix) {
        if (path.startsWith(separator))
            return {QString(separator), path.mid(1)};
        return {QString(), path};
    }
    if (path.startsWith(QString(2, separator))) {
        // A share: the server and share names belong to the start.
        qsizetype end = path.indexOf(separator, 2);
        end = end < 0 ? -1 : path.indexOf(separator, end + 1);
        if (end < 0)
            return {path + separator, QString()};
        return {path.left(end + 1), path.mid(end + 1)};
    }
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) {
        if (path.size() >= 3 && path.at(2) == separator)
            return {path.left(3), path.mid(3)};
        return {path.left(2), path.mid(2)};
    }
    if (path.startsWith(separator))
        return {QString(separator), path.mid(1)};
    return {QString(), path};
}

bool isAbsoluteStart(const QString& start, PathStyle style)
{
    return !start.isEmpty() && start.endsWith(pathSeparator(style)) && (style == PathStyle::Posix || start.size() > 1);
}

// Whether a drive-relative start ("D:") names the drive of the current folder's start.
bool sameDrive(const QString& driveStart, const QString& currentStart)
{
    return !currentStart.isEmpty() && driveStart.at(0).toUpper() == currentStart.at(0).toUpper();
}

} // namespace

QString absolutePathIn(const QString& path, const QString& currentFolder, PathStyle style)
{
    if (path.isEmpty())
        return path;
    const QChar separator = pathSeparator(style);
    const PathStart given = splitStart(path, style);
    const PathStart current = splitStart(currentFolder, style);
    QString start = given.start;
    QString walk = given.rest;
    if (given.start.isEmpty()) {
        start = current.start;
        walk = current.rest + separator + given.rest;
    } else if (!isAbsoluteStart(given.start, style)) {
        if (given.start == QString(separator)) {
            start = current.start;
        } else if (sameDrive(given.start, current.start)) {
            start = current.start;
            walk = current.rest + separator + given.rest;
        } else {
            start = given.start + separator;
        }
    }
    QStringList parts;
    for (const QString& part : walk.split(separator)) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString result = start + parts.join(separator);
    if (!parts.isEmpty() && endsWithSeparator(path, style))
        result += separator;
    return result;
}

namespace {

// Where a path ending in a symbolic link leads, as text; nothing when it is no link, leads
// nowhere, or cannot be named.
std::optional<QString> resolvedLink(const QString& path)
{
    const std::optional<QByteArray> name = encodeFileName(path);
    struct stat info;
    if (!name || ::lstat(name->constData(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    char* resolved = ::realpath(name->constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QString result = decodeFileName(QByteArray(resolved));
    std::free(resolved);
    return result;
}

} // namespace

QString resolvedAbsolutePath(const QString& path, const QString& currentFolder)
{
    if (path.isEmpty())
        return path;
    const QChar separator = pathSeparator(PathStyle::Posix);
    // Without a current folder (removed under the program) a relative path stays relative: the
    // root would name another file.
    if (!path.startsWith(separator) && !currentFolder.startsWith(separator))
        return absolutePathIn(path, currentFolder, PathStyle::Posix);
    const QString walk = path.startsWith(separator) ? path : currentFolder + separator + path;
    QStringList parts;
    for (const QString& part : walk.split(separator)) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part != QLatin1String("..")) {
            parts.append(part);
            continue;
        }
        if (parts.isEmpty())
            continue;
        // "folder/name/.." is "folder" unless "name" is a link: a real folder, or one still to
        // be made, has "folder" as its parent; a link's parent is that of where it leads.
        if (const auto target = resolvedLink(separator + parts.join(separator)))
            parts = target->split(separator, Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
    }
    QString result = separator + parts.join(separator);
    if (!parts.isEmpty() && endsWithSeparator(path, PathStyle::Posix))
        result += separator;
    return result;
}

QString currentFolder()
{
    // By its bytes: Qt's own current path would turn a name that is not UTF-8 into another.
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return QString();
        buffer.resize(buffer.size() * 2);
    }
    return decodeFileName(QByteArray(buffer.data()));
}

QString expandHomeFolder(const QString& path, const QString& homeFolder)
{
    if (homeFolder.isEmpty() || !path.startsWith(QLatin1Char('~')))
        return path;
    if (path.size() == 1)
        return homeFolder;
    if (path.at(1) != QLatin1Char('/'))
        return path;
    return joinPath(homeFolder, path.mid(2), PathStyle::Posix);
}

QString absolutePath(const QString& path)
{
    return absolutePathIn(path, currentFolder());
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
