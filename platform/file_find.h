#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <string>

// Directory entries the way the program's file search sees them: a find over "folder/mask"
// that hands out one matching entry at a time, with the entry's name, size, times and
// attribute bits.
namespace Platform {

// Attribute bits of an entry, with the values of the Windows find data so both systems read
// them alike.
namespace FileAttribute {
constexpr quint32 ReadOnly = 0x01;  // the owner may not write it
constexpr quint32 Hidden = 0x02;    // its name starts with "." here
constexpr quint32 System = 0x04;    // never set here
constexpr quint32 Directory = 0x10; // a folder, or a symbolic link to one
constexpr quint32 Archive = 0x20;   // never set here: there is no archive bit
constexpr quint32 SymbolicLink = 0x400;
} // namespace FileAttribute

// A moment as the file system keeps it: seconds and nanoseconds since 1970-01-01 UTC.
struct FileTime
{
    qint64 seconds = 0;
    qint32 nanoseconds = 0;
};

struct FindEntry
{
    QString name;
    QString shortName; // there are no 8.3 names here: the name itself
    qint64 size = 0;   // 0 for a folder
    quint32 attributes = 0;
    std::optional<FileTime> creationTime; // only where the file system records it
    std::optional<FileTime> lastWriteTime;
    std::optional<FileTime> lastAccessTime;
};

// Whether a name matches a mask with the Windows wildcards: "*" any run of characters, "?" one
// character, a trailing ".*" also matches no extension at all (so "*.*" matches every name).
// Letter case is ignored for the ASCII letters only.
bool matchesMask(QStringView name, QStringView mask);

// The entries of one folder (names and kinds) as a find read them, kept so the folder can be
// gone through again without reading it anew: a walk that first collects folders and then
// lists them reads each folder once.
class FolderListing
{
public:
    // Whether it holds the folder's every entry, read to the end.
    bool isComplete() const { return m_complete; }

private:
    friend class FileFind;
    std::string m_entries; // per entry: its kind, its name's bytes, a zero byte
    bool m_complete = false;
};

// One open find: the counterpart of FindFirstFile / FindNextFile / FindClose. A symbolic link
// is reported with the data of what it points to (its own when it points nowhere) and the
// SymbolicLink bit. "." and ".." are never reported.
class FileFind
{
public:
    FileFind();
    ~FileFind();
    FileFind(const FileFind&) = delete;
    FileFind& operator=(const FileFind&) = delete;

    // Starts a find over a folder followed by a name mask ("/clips/*.avi"; no folder part
    // means the current folder). A mask without wildcards finds the one entry of that name,
    // letter case ignored as in every mask. False when nothing matches, the folder cannot be
    // read, or the pattern ends in a separator.
    bool findFirst(const QString& pattern);
    // As findFirst, also keeping every entry it reads from the folder in keep (whatever the
    // mask); keep is complete once the find has gone to the end of the folder.
    bool findFirst(const QString& pattern, FolderListing* keep);
    // As findFirst, over the entries of a complete listing of the pattern's folder instead of
    // reading the folder.
    bool findFirst(const QString& pattern, FolderListing listing);
    // The entry named by the path exactly, wildcard characters included, as they are ordinary
    // characters of a name here. The root and a path ending in a separator name no entry.
    bool lookUp(const QString& path);
    // The next matching entry; false at the end.
    bool findNext();
    void close();

    // The current entry's name, and whether it is a folder that a walk may enter (a real
    // folder, not a link to one). Both are cheap; entry() reads the rest on first use.
    const QString& name() const;
    bool isFolder() const;
    const FindEntry& entry() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The attribute bits of the entry a path names, or nothing when there is none.
std::optional<quint32> fileAttributes(const QString& path);

// A local date and time in two-second steps, as a DOS file time holds it.
struct DosDateTime
{
    int year = 1980;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    QDateTime toDateTime() const { return QDateTime(QDate(year, month, day), QTime(hour, minute, second)); }
};

// A file time as local date and time in two-second steps, or nothing when it falls outside the
// years 1980 to 2107 that such a time can hold. Cheap: no time-zone file is read per call.
std::optional<DosDateTime> localDosDateTime(const FileTime& time);

} // namespace Platform
