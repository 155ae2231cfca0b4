#include "work_files.h"

#include "file_names.h"
#include "files.h"
#include "paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// The install rules put this file into the installed program folder; a build has none.
const char* const kInstallMarker = "installed";

// An XDG base folder: the variable when it holds an absolute path (a relative one is to be
// ignored), else the default under the home folder.
QString baseFolder(const char* variable, const char* fallback)
{
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return decodeFileName(value);
    return joinPath(homeFolder(), QString::fromLatin1(fallback));
}

} // namespace

QString homeFolder()
{
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty())
        return decodeFileName(home);
    if (const passwd* entry = ::getpwuid(::getuid()))
        return decodeFileName(QByteArray(entry->pw_dir));
    return QString();
}

bool isInstalled(const QString& programFolder)
{
    return fileExists(joinPath(programFolder, QString::fromLatin1(kInstallMarker)));
}

bool folderIsWritable(const QString& path)
{
    const auto name = encodeFileName(path);
    struct stat info;
    if (!name || name->isEmpty() || ::stat(name->constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return ::access(name->constData(), W_OK | X_OK) == 0;
}

bool usesProgramFolder(const QString& programFolder)
{
    return !isInstalled(programFolder) && folderIsWritable(programFolder);
}

QString userConfigFolder()
{
    return joinPath(baseFolder("XDG_CONFIG_HOME", ".config"), QStringLiteral("kavetta"));
}

QString userCacheFolder()
{
    return joinPath(baseFolder("XDG_CACHE_HOME", ".cache"), QStringLiteral("kavetta"));
}

QString workFolder(const QString& programFolder, const QString& userFolder)
{
    return usesProgramFolder(programFolder) ? programFolder : userFolder;
}

QString workFilePath(const QString& programFolder, const QString& userFolder, const QString& name)
{
    return joinPath(workFolder(programFolder, userFolder), name);
}

} // namespace Platform
