#pragma once

#include "search_dir.h"
#include "search_file_data.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Reports, one by one through OnFind, every entry matching a name mask in a folder and, when
// Recursive, in every folder beneath it: files and folders, hidden ones included. First the
// owned walker collects the folders to look into (each passes OnFindDir, which may leave it
// out or keep the walk from going below it); then each collected folder is listed with the
// mask, in the walk's order. A handler stops the search by clearing Continue.
class TSearchFile : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Directory READ Directory WRITE setDirectory)
    Q_PROPERTY(bool Recursive READ Recursive WRITE setRecursive)
    Q_PROPERTY(QString SearchName READ SearchName WRITE setSearchName)
public:
    explicit TSearchFile(QObject* owner = nullptr);

    QString Directory() const { return m_directory; }
    void setDirectory(const QString& folder) { m_directory = folder; }
    bool Recursive() const { return m_recursive; }
    void setRecursive(bool on) { m_recursive = on; }
    // The mask with the wildcards "*" and "?"; empty means "*.*", every name.
    QString SearchName() const { return m_searchName; }
    void setSearchName(const QString& mask) { m_searchName = mask; }
    const TFindFileEvent& OnFind() const { return m_onFind; }
    void setOnFind(TFindFileEvent handler) { m_onFind = std::move(handler); }
    const TFindDirEvent& OnFindDir() const { return m_onFindDir; }
    void setOnFindDir(TFindDirEvent handler) { m_onFindDir = std::move(handler); }

    // True when the search ran to its end; false when a handler stopped it, or it did not run
    // (already busy, or no OnFind handler). A folder that is missing or cannot be read simply
    // contributes nothing. An error from a handler passes on to the caller.
    bool Search();
    bool Busy() const { return m_busy; }

    // The walker's event: collects the folders to list.
    void SearchDirOnFind(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& IgnoreSubDir,
                         bool& Continue);

protected:
    virtual void DoFind(const QString& Name, const TSearchFileData& Data, bool& Continue);
    virtual void DoFindDir(const QString& Name, const TSearchFileData& Data, bool& Skip, bool& IgnoreSubDir);

private:
    // Lists one folder; false when a handler stopped the search.
    bool listFolder(const QString& folder, const QString& mask);

    QString m_directory;
    bool m_recursive = false;
    QString m_searchName;
    TFindFileEvent m_onFind;
    TFindDirEvent m_onFindDir;
    TSearchDir* m_searchDir = nullptr;
    QStringList m_directoryList;
    bool m_busy = false;
    bool m_continue = true;
};
