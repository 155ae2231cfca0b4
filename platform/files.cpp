#include "files.h"

#include "file_names.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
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

bool removeTreeAt(int parent, const char* name)
{
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    DIR* entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return false;
    }
    bool removed = true;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            removed = removeTreeAt(::dirfd(entries), entry->d_name) && removed;
    }
    ::closedir(entries);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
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

QString makePrivateFolder()
{
    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty() || base.at(0) != '/')
        base = "/tmp";
    QByteArray pattern = base + "/kavetta-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return QString();
    return decodeFileName(pattern);
}

bool removeFolderTree(const QString& path)
{
    const auto name = encodeFileName(path);
    return name && !name->isEmpty() && removeTreeAt(AT_FDCWD, name->constData());
}

bool isFileSystemRoot(const QString& path)
{
    const auto identity = fileIdentity(path);
    return identity && identity == fileIdentity(QStringLiteral("/"));
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info;
    if (!statOf(path, info))
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

bool sameFile(const QString& a, const QString& b)
{
    const auto first = fileIdentity(a);
    return first && first == fileIdentity(b);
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
