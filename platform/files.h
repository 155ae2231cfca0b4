#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <optional>

// Plain file operations on the program's paths, by their exact bytes (see file_names.h). A path
// that holds a character no name can hold names nothing: every operation then fails.
namespace Platform {

// Whether the path names an entry (a file, a folder, or a link to one).
bool fileExists(const QString& path);
// Whether the path names a folder (or a link to one).
bool folderExists(const QString& path);
// Whether the path names the file-system root, however it is spelt ("/", "//", "/.", "/tmp/..").
bool isFileSystemRoot(const QString& path);
// What the file system knows an entry by, whatever path names it: its device and inode.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity& a, const FileIdentity& b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
    friend size_t qHash(const FileIdentity& identity, size_t seed = 0)
    {
        return qHashMulti(seed, identity.device, identity.inode);
    }
};
std::optional<FileIdentity> fileIdentity(const QString& path);
// The same of the entry itself: a link is the link, not what it points to.
std::optional<FileIdentity> entryIdentity(const QString& path);

// Whether the path names a regular file, or a link to one; a pipe, socket, device or folder is
// none.
bool isRegularFile(const QString& path);

// An entry as it stands: which file it is and its size and modification time. Two stamps of one
// path differ when the file was made anew, replaced, written to or cut.
struct FileStamp
{
    FileIdentity identity;
    qint64 size = 0;
    qint64 modified = 0; // nanoseconds since the epoch
    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.identity == b.identity && a.size == b.size && a.modified == b.modified;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};
// Nothing when the path names no entry.
std::optional<FileStamp> fileStamp(const QString& path);

// Whether two paths name one and the same entry (the same file, however each path spells it).
bool sameFile(const QString& a, const QString& b);

// The size of the file in bytes, or nothing when it cannot be opened for reading.
std::optional<qint64> fileSize(const QString& path);

// A new folder of this program's own (only it may enter it) under the given folder, by default
// the system's temporary folder; empty when none could be made.
QString makePrivateFolder(const QString& parent = QString());
// Removes a folder with everything in it; links inside are removed, never followed.
bool removeFolderTree(const QString& path);

// Removes a file (not a folder); false when it could not.
bool removeFile(const QString& path);
// Gives a file another name in the same file system; an entry of the new name is replaced.
// False when it could not.
bool renameFile(const QString& from, const QString& to);
// Gives an entry another name in the same file system, but never in place of an entry that
// already has that name (errno is then EEXIST). A link is renamed as the link. False, with
// errno telling why, when it could not.
bool renameNoReplace(const QString& from, const QString& to);
// Makes a new empty file (permissions as the umask allows), only when nothing has that name;
// what the file system knows it by, or nothing (errno telling why) when it exists or cannot be
// made.
std::optional<FileIdentity> createExclusive(const QString& path);
// Creates the folder with every missing level; true when it exists afterwards.
bool createFolders(const QString& path);

// Replaces the file's content: written to a new file beside it, flushed to the disk, then
// renamed over it. A link is followed, so the file it points to is the one replaced. An
// existing file keeps its permissions. False, with the old file untouched, on any failure.
bool replaceFileContents(const QString& path, const QByteArray& bytes);

// Adds the bytes at the end of the file, creating it when missing, and closes it again, so what
// was written stays however the program ends. False when it could not be written whole.
bool appendToFile(const QString& path, const QByteArray& bytes);

} // namespace Platform
