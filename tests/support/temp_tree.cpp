/*
 * Builds files and folders under a temporary folder by the raw bytes of their names, through POSIX
 * calls, so names need not be UTF-8. makeRaw makes each missing folder on the way; the path
 * functions decode byte names into the program's strings, and namesIn lists a folder back as
 * bytes. The destructor empties the tree before the temporary folder goes.
 */
#include "temp_tree.h"

#include "file_names.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

TempTree::TempTree(const QStringList& entries)
{
    // The temporary folder's own name is plain ASCII.
    m_root = QFile::encodeName(m_dir.path());
    for (const QString& entry : entries)
        make(entry);
}

TempTree::~TempTree()
{
    // Qt's own removal cannot name entries whose names are not UTF-8.
    ::nftw(
        m_root.constData(),
        [](const char* path, const struct stat*, int, struct FTW*) {
            ::remove(path);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

bool TempTree::make(const QString& entry, const QByteArray& content) const
{
    return makeRaw(entry.toUtf8(), content);
}

bool TempTree::makeRaw(const QByteArray& entry, const QByteArray& content) const
{
    const QByteArray full = m_root + '/' + entry;
    // Each slash after the root marks a folder to make: for "a/b/c" it makes root/a, then
    // root/a/b, accepting ones already there.
    for (qsizetype i = m_root.size() + 1; i < full.size(); ++i) {
        if (full.at(i) == '/' && ::mkdir(full.left(i).constData(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    if (entry.endsWith('/'))
        return true;
    const int fd = ::open(full.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as failure, and the file is closed either way.
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

QString TempTree::root() const
{
    return Platform::decodeFileName(m_root);
}

QString TempTree::path(const QString& relative) const
{
    return relative.startsWith(QLatin1Char('/')) ? relative : root() + QLatin1Char('/') + relative;
}

QStringList TempTree::paths(const QStringList& relatives) const
{
    QStringList result;
    for (const QString& relative : relatives)
        result << path(relative);
    return result;
}

QString TempTree::rawPath(const QByteArray& relative) const
{
    return Platform::decodeFileName(m_root + '/' + relative);
}

QList<QByteArray> TempTree::namesIn(const QByteArray& folder) const
{
    QList<QByteArray> names;
    // An empty folder name lists the root itself.
    DIR* dir = ::opendir((folder.isEmpty() ? m_root : m_root + '/' + folder).constData());
    if (!dir)
        return names;
    while (const dirent* item = ::readdir(dir)) {
        const QByteArray name(item->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
