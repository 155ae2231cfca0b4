/*
 * Wraps POSIX file calls for paths held as program text. Each function first turns the path into
 * its exact bytes with encodeFileName, and fails without a system call when it cannot or when the
 * bytes are empty. Entry tests use stat, which follows links, or lstat, which does not; identities
 * are device and inode pairs compared as a whole. replaceFileContents writes a sibling file and
 * renames it into place, while renameNoReplace and createExclusive leave errno telling why they
 * failed.
 */
#include "files.h"

#include "file_names.h"

#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

bool lstatOf(const QString& path, struct stat& info)
{
    const auto name = encodeFileName(path);
    if (!name || name->isEmpty()) {
        errno = ENOENT;
        return false;
    }
    return ::lstat(name->constData(), &info) == 0;
}

bool removeTreeAt(int parent, const char* name)
{
    // An entry already gone counts as removed. Unlinking a folder fails with EISDIR on Linux or
    // EPERM as POSIX allows, and only those errors lead to emptying it first.
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return false;
    // O_NOFOLLOW keeps a link from being entered; a link was already removed by the unlinkat
    // above.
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

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        // A signal interrupts without writing and is retried. A short write continues where it
        // stopped, and a zero write fails rather than looping for ever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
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

QString makePrivateFolder(const QString& parent)
{
    QByteArray base;
    if (!parent.isEmpty()) {
        const auto name = encodeFileName(parent);
        if (!name)
            return QString();
        base = *name;
    } else {
        base = qgetenv("TMPDIR");
        if (base.isEmpty() || base.at(0) != '/')
            base = "/tmp";
    }
    QByteArray pattern = base + "/kavetta-XXXXXX";
    // mkdtemp replaces the XXXXXX in place with a name not yet taken and creates the folder with
    // mode 0700, so pattern then holds the created path.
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
    // Any spelling of the root has the root's device and inode. identity must be present, else two
    // failed look-ups would compare equal; sameFile checks the same way.
    return identity && identity == fileIdentity(QStringLiteral("/"));
}

std::optional<FileIdentity> fileIdentity(const QString& path)
{
    struct stat info;
    if (!statOf(path, info))
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

std::optional<FileIdentity> entryIdentity(const QString& path)
{
    struct stat info;
    if (!lstatOf(path, info))
        return std::nullopt;
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

bool isRegularFile(const QString& path)
{
    struct stat info;
    return statOf(path, info) && S_ISREG(info.st_mode);
}

std::optional<FileStamp> fileStamp(const QString& path)
{
    struct stat info;
    if (!statOf(path, info))
        return std::nullopt;
    // Time in nanoseconds: 12 s and 500 ns gives 12000000500.
    return FileStamp{{quint64(info.st_dev), quint64(info.st_ino)},
                     qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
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
    // Opening rather than stat answers whether the file can be read; O_NONBLOCK keeps opening a
    // pipe with no writer from waiting.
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

bool renameFile(const QString& from, const QString& to)
{
    const auto source = encodeFileName(from);
    const auto target = encodeFileName(to);
    return source && target && !source->isEmpty() && !target->isEmpty() &&
           ::rename(source->constData(), target->constData()) == 0;
}

bool renameNoReplace(const QString& from, const QString& to)
{
    const auto source = encodeFileName(from);
    const auto target = encodeFileName(to);
    if (!source || !target || source->isEmpty() || target->isEmpty()) {
        errno = ENOENT;
        return false;
    }
    if (::renameat2(AT_FDCWD, source->constData(), AT_FDCWD, target->constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL means the file system lacks the flag and ENOSYS that the kernel lacks the call; every
    // other error is the answer.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace rename (NFS, some FUSE ones): a second name, which
    // is never given when taken, then the first name goes.
    struct stat info;
    // A folder cannot take a second hard link, so it fails with EINVAL, as an unsupported
    // no-replace rename does.
    if (::lstat(source->constData(), &info) != 0 || S_ISDIR(info.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // link fails with EEXIST when the target name is taken, which keeps the no-replace rule; other
    // errors are reported as EINVAL.
    if (::link(source->constData(), target->constData()) != 0) {
        if (errno != EEXIST)
            errno = EINVAL;
        return false;
    }
    // When the first name cannot go, the second is taken away again and the unlink's errno
    // restored, so the file keeps one name.
    if (::unlink(source->constData()) != 0) {
        const int error = errno;
        ::unlink(target->constData());
        errno = error;
        return false;
    }
    return true;
}

std::optional<FileIdentity> createExclusive(const QString& path)
{
    const auto name = encodeFileName(path);
    if (!name || name->isEmpty()) {
        errno = ENOENT;
        return std::nullopt;
    }
    // O_EXCL makes creation fail with EEXIST when anything, a link included, has the name; 0666 is
    // then cut by the umask.
    const int fd = ::open(name->constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known) {
        errno = error;
        return std::nullopt;
    }
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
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

bool replaceFileContents(const QString& path, const QByteArray& bytes)
{
    const std::optional<QByteArray> name = encodeFileName(path);
    if (!name || name->isEmpty())
        return false;
    QByteArray target = *name;
    struct stat info;
    // A link is resolved to its final file so the rename replaces that file, not the link.
    if (::lstat(target.constData(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.constData(), resolved))
            target = QByteArray(resolved);
    }
    const bool exists = ::stat(target.constData(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode))
        return false;

    // A name of our own beside the file, so the rename stays within one file system.
    QByteArray temporary;
    int fd = -1;
    // Up to 100 random base-36 names are tried; O_EXCL never reuses an existing one, and any error
    // other than EEXIST ends the attempt.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes);
    if (ok && exists)
        ok = ::fchmod(fd, info.st_mode & 07777) == 0;
    // The data reaches the disk before the rename, so after a crash the path holds either the
    // whole old or the whole new content.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.constData(), target.constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const qsizetype slash = target.lastIndexOf('/');
    // The target's folder: "name" gives ".", "/name" gives "/", "/a/name" gives "/a". Its fsync
    // result does not change the result.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return true;
}

bool appendToFile(const QString& path, const QByteArray& bytes)
{
    const std::optional<QByteArray> name = encodeFileName(path);
    if (!name || name->isEmpty())
        return false;
    const int fd = ::open(name->constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes);
    return (::close(fd) == 0) && written;
}

} // namespace Platform
