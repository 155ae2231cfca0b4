/*
 * Finds the file to start for a program name by testing candidates in order: a name with a slash
 * as given, then the application directory, then each PATH folder. The first regular file the
 * process may execute wins.
 */
#include "programs.h"

#include "file_names.h"
#include "paths.h"

#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool isExecutableFile(const QString& path)
{
    const auto name = encodeFileName(path);
    struct stat info;
    // Both checks are needed because access alone accepts a searchable folder as executable.
    return name && !name->isEmpty() && ::stat(name->constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(name->constData(), X_OK) == 0;
}

} // namespace

QString encoderProgramName()
{
    return QStringLiteral("ffmpeg");
}

QString findProgram(const QString& name, const QString& applicationDirectory)
{
    if (name.contains(QLatin1Char('/')))
        return isExecutableFile(name) ? name : QString();
    if (!applicationDirectory.isEmpty()) {
        const QString beside = joinPath(applicationDirectory, name);
        if (isExecutableFile(beside))
            return beside;
    }
    const QString path = qEnvironmentVariable("PATH");
    // Empty PATH entries are skipped, so the current folder is never searched through them.
    for (const QString& folder : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString candidate = joinPath(folder, name);
        if (isExecutableFile(candidate))
            return candidate;
    }
    return QString();
}

} // namespace Platform
