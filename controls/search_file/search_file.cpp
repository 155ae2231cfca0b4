#include "search_file.h"

#include "file_find.h"
#include "paths.h"

#include <QStringBuilder>

namespace {

// Folder (ending in a separator) and name in one allocation of exactly their size: handlers
// commonly keep every path they are given, and a large folder gives many. The view matters: two
// QStrings would be joined by copying the first and appending, which leaves spare capacity.
QString pathIn(const QString& prefix, const QString& name)
{
    return QStringView(prefix) % name;
}

} // namespace

TSearchFile::TSearchFile(QObject* owner) : QObject(owner), m_searchDir(new TSearchDir(this))
{
    m_searchDir->setOnFind(bindEvent(this, &TSearchFile::SearchDirOnFind));
    // Each folder is read once: the walk keeps what it read for the listing.
    m_searchDir->setKeepListings(true);
}

void TSearchFile::DoFind(const QString& Name, const TSearchFileData& Data, bool& Continue)
{
    if (m_onFind)
        m_onFind(this, Name, Data, Continue);
}

void TSearchFile::DoFindDir(const QString& Name, const TSearchFileData& Data, bool& Skip, bool& IgnoreSubDir)
{
    if (m_onFindDir)
        m_onFindDir(this, Name, Data, Skip, IgnoreSubDir);
}

void TSearchFile::SearchDirOnFind(QObject*, const QString& Name, const TSearchFileData& Data, bool& IgnoreSubDir, bool&)
{
    // Continue is left alone: choosing folders cannot stop the search.
    bool Skip = false;
    DoFindDir(Name, Data, Skip, IgnoreSubDir);
    if (!Skip)
        m_directoryList.append(Name);
}

bool TSearchFile::Search()
{
    if (m_busy || !m_onFind)
        return false;

    // Whatever way the search ends, an error from a handler included, it is no longer busy.
    struct Busy
    {
        TSearchFile* search;
        explicit Busy(TSearchFile* s) : search(s) { search->m_busy = true; }
        ~Busy()
        {
            search->m_directoryList.clear();
            search->m_searchDir->clearListings();
            search->m_busy = false;
        }
    } busy(this);

    m_directoryList.clear();
    m_continue = true;
    if (m_recursive) {
        m_searchDir->setBaseDir(m_directory);
        m_searchDir->Search();
    } else {
        m_directoryList.append(Platform::absolutePath(m_directory));
    }
    const QString mask = m_searchName.isEmpty() ? QStringLiteral("*.*") : m_searchName;
    for (qsizetype i = 0; i < m_directoryList.size(); ++i) {
        if (!listFolder(m_directoryList.at(i), mask))
            return false;
    }
    return true;
}

bool TSearchFile::listFolder(const QString& folder, const QString& mask)
{
    // No folder is no folder: not the root that "/" + mask would name.
    if (folder.isEmpty())
        return true;
    const QString prefix = Platform::joinPath(folder, QString());
    Platform::FileFind find;
    for (bool found = find.findFirst(prefix + mask, m_searchDir->takeListing(folder)); found; found = find.findNext()) {
        const QString& name = find.name();
        if (name != QLatin1String(".") && name != QLatin1String("..")) {
            DoFind(pathIn(prefix, name), TSearchFileData(), m_continue);
        }
        if (!m_continue)
            return false;
    }
    return true;
}
