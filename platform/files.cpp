#include "files.h"

#include "file_names.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

bool statOf(const QString& path, struct stat& info)
{
    const auto name = encodeFileName(path);
    return name && !name->isEmpty() && ::stat(name->constData(), &info) == 0;
}

} // namespace

bool fileExists(const QString& path)
{
    struct stat info;
    return statOf(path, info);
}

bool folderExists(const QString& path)
{
    struct stat info;
    return statOf(path, info) && S_ISDIR(info.st_mode);
}

bool isFileSystemRoot(const QString& path)
{
    struct stat info;
    struct stat root;
    return statOf(path, info) && ::stat("/", &root) == 0 && info.st_dev == root.st_dev && info.st_ino == root.st_ino;
}

bool sameFile(const QString& a, const QString& b)
{
    struct stat first;
    struct stat second;
    return statOf(a, first) && statOf(b, second) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<qint64> fileSize(const QString& path)
{
    const auto name = encodeFileName(path);
    if (!name || name->isEmpty())
        return std::nullopt;
    const int fd = ::open(name->constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    const bool ok = ::fstat(fd, &info) == 0;
    ::close(fd);
    if (!ok)
        return std::nullopt;
    return qint64(info.st_size);
}

bool removeFile(const QString& path)
{
    const auto name = encodeFileName(path);
    return name && !name->isEmpty() && ::unlink(name->constData()) == 0;
}

bool createFolders(const QString& path)
{
    const auto name = encodeFileName(path);
    if (!name || name->isEmpty())
        return false;
    QByteArray bytes = *name;
    // Each level from the top down; levels that exist already are passed over.
    for (qsizetype i = 1; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes.at(i) != '/')
            continue;
        const QByteArray level = bytes.left(i);
        if (::mkdir(level.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info;
    return ::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace Platform
