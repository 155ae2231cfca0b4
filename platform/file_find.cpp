/*
 * Walks a folder's entries that match a wildcard mask, one at a time, and reads the details of a
 * single path. FileFind::Private holds either the open directory or a complete FolderListing that
 * is gone through instead of the folder. findFirst takes the pattern, then advance steps to the
 * next name that passes the mask; name, isFolder and entry decode the name and read the entry only
 * when asked. A listing passed as keep records every name read and is marked complete when readdir
 * reaches the end, so a later search can replay it. close resets all state and runs before each
 * new search.
 */
#include "file_find.h"

#include "ascii_case.h"
#include "file_names.h"
#include "paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// Greedy matching with one step back to the last "*": linear for the masks people write.
bool wildcardMatch(QStringView name, QStringView mask)
{
    qsizetype n = 0;
    qsizetype m = 0;
    // The last "*" seen in the mask, and the name position where it began to match; a mismatch
    // lets that star take one more name character.
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask.at(m) == u'*') {
            starMask = m++;
            starName = n;
            continue;
        }
        if (m < mask.size() && mask.at(m) == u'?') {
            // One character, even when it takes two UTF-16 units.
            n += (name.at(n).isHighSurrogate() && n + 1 < name.size() && name.at(n + 1).isLowSurrogate()) ? 2 : 1;
            ++m;
            continue;
        }
        if (m < mask.size() && sameIgnoringAsciiCase(mask.at(m), name.at(n))) {
            ++m;
            ++n;
            continue;
        }
        // A mismatch with no star to fall back on ends the match.
        if (starMask < 0)
            return false;
        // E.g. name "ab.txt", mask "*.txt": "." fails against "a", so the star takes "a"; "."
        // fails against "b", the star takes "ab", then ".txt" matches.
        m = starMask + 1;
        n = ++starName;
    }
    // Trailing stars match an empty rest, so "abc" matches "abc*".
    while (m < mask.size() && mask.at(m) == u'*')
        ++m;
    return m == mask.size();
}

FileTime fileTimeOf(const struct statx_timestamp& stamp)
{
    return FileTime{qint64(stamp.tv_sec), qint32(stamp.tv_nsec)};
}

// Reads the entry at path (relative to dirFd), following a symbolic link for its data.
std::optional<FindEntry> readEntry(int dirFd, const char* path, const QString& name)
{
    // The birth time is asked for, but stx_mask below tells which times the file system filled in.
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx own;
    // AT_NO_AUTOMOUNT keeps a listing from mounting anything.
    if (::statx(dirFd, path, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kWanted, &own) != 0)
        return std::nullopt;
    FindEntry entry;
    entry.name = name;
    entry.shortName = name;
    const struct statx* info = &own;
    struct statx target;
    if (S_ISLNK(own.stx_mode)) {
        entry.attributes |= FileAttribute::SymbolicLink;
        // For a broken link the entry keeps the link's own data, still marked SymbolicLink.
        if (::statx(dirFd, path, AT_NO_AUTOMOUNT, kWanted, &target) == 0)
            info = &target;
    }
    // A folder keeps the default size.
    if (S_ISDIR(info->stx_mode))
        entry.attributes |= FileAttribute::Directory;
    else
        entry.size = qint64(info->stx_size);
    // ReadOnly follows the owner's write bit only.
    if (!(info->stx_mode & S_IWUSR))
        entry.attributes |= FileAttribute::ReadOnly;
    if (name.startsWith(QLatin1Char('.')))
        entry.attributes |= FileAttribute::Hidden;
    if (info->stx_mask & STATX_BTIME)
        entry.creationTime = fileTimeOf(info->stx_btime);
    if (info->stx_mask & STATX_MTIME)
        entry.lastWriteTime = fileTimeOf(info->stx_mtime);
    if (info->stx_mask & STATX_ATIME)
        entry.lastAccessTime = fileTimeOf(info->stx_atime);
    return entry;
}

} // namespace

bool matchesMask(QStringView name, QStringView mask)
{
    if (wildcardMatch(name, mask))
        return true;
    // A mask ending in ".*" also matches names without an extension: "readme" fails "readme.*" but
    // matches "readme".
    return mask.endsWith(u".*") && wildcardMatch(name, mask.chopped(2));
}

struct FileFind::Private
{
    DIR* dir = nullptr;
    FolderListing* keep = nullptr; // where the entries read are also kept
    FolderListing replay;          // the entries gone through instead of reading the folder
    qsizetype replayAt = -1;       // the next entry in replay; -1 when reading the folder
    QByteArray folder;             // the folder's bytes
    QString mask;
    bool everyName = false; // the mask matches every name, so names are decoded only when asked for
    mutable QString name;
    mutable bool nameDecoded = false;
    // The current name's bytes, where they are: in the folder's entry just read, the listing
    // gone through or lookedUp; copying them for every entry would cost a fair share of a walk.
    const char* rawName = "";
    qsizetype rawLength = 0;
    QByteArray lookedUp;
    unsigned char type = DT_UNKNOWN;
    mutable std::optional<FindEntry> entry;

    // Decoded once per entry and cached; mutable lets const accessors fill the cache.
    const QString& decodedName() const
    {
        if (!nameDecoded) {
            decodeInto(name, rawName, rawLength);
            nameDecoded = true;
        }
        return name;
    }

    // Most names are ASCII: they go into the buffer of the name before, so a long listing
    // does not allocate a name per entry.
    static void decodeInto(QString& name, const char* bytes, qsizetype size)
    {
        for (qsizetype i = 0; i < size; ++i) {
            // Any byte of 0x80 or above sends the whole name through decodeFileName.
            if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
                name = decodeFileName(QByteArray::fromRawData(bytes, size));
                return;
            }
        }
        // ASCII bytes widen one to one into the buffer the previous name used.
        name.resize(size);
        QChar* out = name.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = QChar(char16_t(bytes[i]));
    }

    void closeDir()
    {
        if (dir)
            ::closedir(dir);
        dir = nullptr;
    }

    // Takes the folder and the mask of a pattern; false when it names no folder and mask.
    bool takePattern(const QString& pattern)
    {
        const qsizetype separator = pattern.lastIndexOf(QLatin1Char('/'));
        mask = pattern.mid(separator + 1);
        if (mask.isEmpty())
            return false;
        const QString folderPath = separator < 0    ? QStringLiteral(".")
                                   : separator == 0 ? QStringLiteral("/")
                                                    : pattern.left(separator);
        const auto encoded = encodeFileName(folderPath);
        if (!encoded)
            return false;
        folder = *encoded;
        // "*.*" counts as every name, since matchesMask chops ".*" and "*" matches anything.
        everyName = mask == QLatin1String("*") || mask == QLatin1String("*.*");
        return true;
    }

    void takeName(const char* raw, qsizetype length)
    {
        rawName = raw;
        rawLength = length;
        nameDecoded = false;
    }

    bool advance()
    {
        if (replayAt >= 0)
            return advanceReplay();
        if (!dir)
            return false;
        while (const dirent* item = ::readdir(dir)) {
            const char* raw = item->d_name;
            // "." and ".." are neither returned nor kept.
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            const qsizetype length = qsizetype(::strlen(raw));
            if (keep) {
                // Each kept record is the d_type byte, then the name and its NUL, the layout
                // advanceReplay reads.
                keep->m_entries.push_back(char(item->d_type));
                keep->m_entries.append(raw, size_t(length) + 1);
            }
            takeName(raw, length);
            // Names that fail the mask are still kept, so the listing holds the whole folder for
            // any later mask.
            if (!everyName && !matchesMask(decodedName(), mask))
                continue;
            type = item->d_type;
            entry.reset();
            return true;
        }
        // Complete only when readdir ran to the end; a search closed early leaves the listing
        // incomplete.
        if (keep)
            keep->m_complete = true;
        return false;
    }

    bool advanceReplay()
    {
        const std::string& entries = replay.m_entries;
        while (size_t(replayAt) < entries.size()) {
            const unsigned char kind = static_cast<unsigned char>(entries[size_t(replayAt)]);
            const char* raw = entries.data() + replayAt + 1;
            const qsizetype length = qsizetype(::strlen(raw));
            // Steps over the type byte, the name and its NUL: length + 2.
            replayAt += length + 2;
            takeName(raw, length);
            if (!everyName && !matchesMask(decodedName(), mask))
                continue;
            type = kind;
            entry.reset();
            return true;
        }
        return false;
    }

    // The entry found, read by its path when the folder is not open.
    std::optional<FindEntry> readCurrent(const QString& name) const
    {
        // While the folder is open, rawName points into the dirent and is read relative to the
        // directory.
        if (dir)
            return readEntry(::dirfd(dir), rawName, name);
        // With no folder open and no listing being replayed there is nothing to read.
        if (replayAt < 0)
            return std::nullopt;
        // Replayed names are read by their full path, built on the folder as it was given.
        QByteArray path = folder;
        if (!path.endsWith('/'))
            path.append('/');
        path.append(rawName, rawLength);
        return readEntry(AT_FDCWD, path.constData(), name);
    }
};

FileFind::FileFind() : d(std::make_unique<Private>()) {}

FileFind::~FileFind()
{
    close();
}

bool FileFind::findFirst(const QString& pattern)
{
    // The cast chooses the keep overload, not the one taking a listing by value.
    return findFirst(pattern, static_cast<FolderListing*>(nullptr));
}

bool FileFind::findFirst(const QString& pattern, FolderListing* keep)
{
    close();
    if (!d->takePattern(pattern))
        return false;
    // A folder that cannot be opened fails before keep is touched.
    d->dir = ::opendir(d->folder.constData());
    if (!d->dir)
        return false;
    d->keep = keep;
    // keep is emptied so that it holds only this walk.
    if (keep)
        *keep = FolderListing();
    return d->advance();
}

bool FileFind::findFirst(const QString& pattern, FolderListing listing)
{
    close();
    // An incomplete listing cannot stand for the folder, so the folder is read, without recording
    // into that listing.
    if (!listing.isComplete())
        return findFirst(pattern);
    if (!d->takePattern(pattern))
        return false;
    d->replay = std::move(listing);
    d->replayAt = 0;
    return d->advance();
}

bool FileFind::lookUp(const QString& path)
{
    close();
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return false;
    const QString name = extractFileName(path, PathStyle::Posix);
    const auto encodedPath = encodeFileName(path);
    if (!encodedPath)
        return false;
    const QByteArray encoded = *encodedPath;
    // The entry is read here, so entry() will not read it again.
    d->entry = readEntry(AT_FDCWD, encoded.constData(), name);
    if (!d->entry)
        return false;
    d->name = name;
    d->nameDecoded = true;
    d->lookedUp = encoded;
    d->rawName = d->lookedUp.constData();
    d->rawLength = d->lookedUp.size();
    // Only a real folder is DT_DIR; a link to a folder counts as not a folder, as in isFolder.
    d->type = (d->entry->attributes & FileAttribute::Directory) && !(d->entry->attributes & FileAttribute::SymbolicLink)
                  ? DT_DIR
                  : DT_REG;
    return true;
}

bool FileFind::findNext()
{
    return d->advance();
}

void FileFind::close()
{
    d->closeDir();
    d->keep = nullptr;
    d->replay = FolderListing();
    d->replayAt = -1;
    d->folder.clear();
    d->entry.reset();
    d->name.clear();
    // With the name empty and marked decoded, name() after close returns empty and decodes
    // nothing.
    d->nameDecoded = true;
    d->rawName = "";
    d->rawLength = 0;
    d->lookedUp.clear();
    d->type = DT_UNKNOWN;
}

const QString& FileFind::name() const
{
    return d->decodedName();
}

bool FileFind::isFolder() const
{
    // The listing's d_type is used when given; a link has DT_LNK and so is not a folder.
    if (d->type == DT_DIR)
        return true;
    if (d->type != DT_UNKNOWN)
        return false;
    // Some file systems do not tell the kind while listing.
    const FindEntry& data = entry();
    return (data.attributes & FileAttribute::Directory) && !(data.attributes & FileAttribute::SymbolicLink);
}

const FindEntry& FileFind::entry() const
{
    if (!d->entry) {
        d->entry = d->readCurrent(name());
        if (!d->entry) {
            // Gone between listing and reading: only the name is known.
            d->entry = FindEntry{};
            d->entry->name = name();
            d->entry->shortName = name();
        }
    }
    return *d->entry;
}

std::optional<quint32> fileAttributes(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString name = extractFileName(path, PathStyle::Posix);
    const auto encoded = encodeFileName(path);
    if (!encoded)
        return std::nullopt;
    // Read as in lookUp: a link's target gives the attributes, with SymbolicLink added.
    const auto entry = readEntry(AT_FDCWD, encoded->constData(), name);
    if (!entry)
        return std::nullopt;
    return entry->attributes;
}

std::optional<DosDateTime> localDosDateTime(const FileTime& time)
{
    const time_t seconds = time_t(time.seconds);
    struct tm local;
    if (!::localtime_r(&seconds, &local))
        return std::nullopt;
    const int year = local.tm_year + 1900;
    // DOS dates store the year as an offset from 1980 in seven bits, so other years have no DOS
    // form.
    if (year < 1980 || year > 2107)
        return std::nullopt;
    return DosDateTime{year,          local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min,     std::min(local.tm_sec, 59) & ~1};
}

} // namespace Platform
