#pragma once

#include "search_file_data.h"

#include "file_find.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>

// Walks a folder tree breadth-first and reports each folder: the top folder first, then level
// by level, within a folder in the order the file system lists it. A symbolic link to a folder
// is not walked into, so a link that points back up the tree cannot make the walk endless.
class TSearchDir : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString BaseDir READ BaseDir WRITE setBaseDir)
public:
    explicit TSearchDir(QObject* owner = nullptr);

    QString BaseDir() const { return m_baseDir; }
    void setBaseDir(const QString& folder) { m_baseDir = folder; }
    const TSearchDirEvent& OnFind() const { return m_onFind; }
    void setOnFind(TSearchDirEvent handler) { m_onFind = std::move(handler); }

    // True when the walk ran to its end; false when a handler stopped it, or it did not run
    // (already busy, no OnFind handler, or BaseDir names nothing).
    bool Search();
    bool Busy() const { return m_busy; }

    // Keeps what each folder held as the walk read it, so an owner that lists the folders after
    // the walk need not read them again. A listing is there only when its folder was read to
    // the end; the next walk, or clearListings, drops them.
    void setKeepListings(bool on) { m_keepListings = on; }
    Platform::FolderListing takeListing(const QString& folder) { return m_listings.take(folder); }
    void clearListings() { m_listings.clear(); }

protected:
    virtual void DoFind(const QString& Name, const TSearchFileData& Data, bool& IgnoreSubDir, bool& Continue);

private:
    QString m_baseDir;
    TSearchDirEvent m_onFind;
    std::deque<QString> m_queue;
    bool m_busy = false;
    bool m_keepListings = false;
    QHash<QString, Platform::FolderListing> m_listings;
};
