#pragma once

#include "file_find.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <utility>

class QObject;

// A local date and time as a number: days since 30 December 1899, the time of day as the
// fraction.
using TDateTime = double;

// What the file search tells about one entry. Times are local, in two-second steps, and exist
// only where their flag says so. Handed to a handler while the search stands on the entry, it
// reads the file system only when something beyond the name is asked for, so a search whose
// handlers need names only does not pay for sizes and times. A copy keeps the values.
class TSearchFileData
{
public:
    // No entry: empty names, size 0, no times, no attributes.
    TSearchFileData() = default;
    explicit TSearchFileData(const Platform::FindEntry& entry);
    // The entry a find stands on; valid while it stays there.
    explicit TSearchFileData(const Platform::FileFind& find) : m_find(&find) {}
    TSearchFileData(const TSearchFileData& other) : m_fields(other.fields()) {}
    TSearchFileData& operator=(const TSearchFileData& other);

    const QString& FileName() const { return m_find ? m_find->name() : m_fields.fileName; }
    const QString& ShortName() const { return fields().shortName; }
    qint64 Size() const { return fields().size; }
    bool HasCreationTime() const { return fields().hasCreationTime; }
    TDateTime CreationTime() const { return fields().creationTime; }
    bool HasLastWriteTime() const { return fields().hasLastWriteTime; }
    TDateTime LastWriteTime() const { return fields().lastWriteTime; }
    bool HasLastAccessTime() const { return fields().hasLastAccessTime; }
    TDateTime LastAccessTime() const { return fields().lastAccessTime; }
    bool IsDirectory() const { return fields().isDirectory; }
    bool IsReadOnly() const { return fields().isReadOnly; }
    bool IsHidden() const { return fields().isHidden; }
    bool IsSystem() const { return fields().isSystem; }
    bool IsArchive() const { return fields().isArchive; }
    // A symbolic link: reported like what it points to, but never walked into.
    bool IsSymLink() const { return fields().isSymLink; }

    static TDateTime encodeDateTime(const Platform::DosDateTime& time);
    static QDateTime toDateTime(TDateTime time);

private:
    struct Fields
    {
        QString fileName;
        QString shortName;
        qint64 size = 0;
        bool hasCreationTime = false;
        TDateTime creationTime = 0;
        bool hasLastWriteTime = false;
        TDateTime lastWriteTime = 0;
        bool hasLastAccessTime = false;
        TDateTime lastAccessTime = 0;
        bool isDirectory = false;
        bool isReadOnly = false;
        bool isHidden = false;
        bool isSystem = false;
        bool isArchive = false;
        bool isSymLink = false;
    };
    static Fields fieldsOf(const Platform::FindEntry& entry);
    const Fields& fields() const;

    mutable const Platform::FileFind* m_find = nullptr;
    mutable Fields m_fields;
};

// The search's events. Handlers answer through the Boolean references: Continue false stops the
// search, Skip leaves a folder's entries out, IgnoreSubDir keeps the walk from going below it.
using TFindFileEvent =
    std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& Continue)>;
using TFindDirEvent = std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& Skip,
                                         bool& IgnoreSubDir)>;
using TSearchDirEvent = std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data,
                                           bool& IgnoreSubDir, bool& Continue)>;

// A handler method of a window as an event: search->setOnFind(bindEvent(this, &Form::SearchFile1Find)).
template <typename Receiver, typename... Args> auto bindEvent(Receiver* receiver, void (Receiver::*handler)(Args...))
{
    return [receiver, handler](Args... args) { (receiver->*handler)(std::forward<Args>(args)...); };
}
