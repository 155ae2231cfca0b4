/*
 * Runs the breadth-first folder walk. Search resolves BaseDir and reports it first, then empties a
 * queue of folders, listing each with FileFind. Every subfolder it finds goes through DoFind,
 * which forwards it to the OnFind handler. A handler that sets IgnoreSubDir keeps that folder out
 * of the queue, and one that clears Continue ends the walk at once. When listings are kept, each
 * folder's listing is stored under its path, but only if it was read to the end.
 */
#include "search_dir.h"

#include "file_find.h"
#include "paths.h"

TSearchDir::TSearchDir(QObject* owner) : QObject(owner) {}

void TSearchDir::DoFind(const QString& Name, const TSearchFileData& Data, bool& IgnoreSubDir, bool& Continue)
{
    if (m_onFind)
        m_onFind(this, Name, Data, IgnoreSubDir, Continue);
}

bool TSearchDir::Search()
{
    if (m_busy || !m_onFind)
        return false;
    const QString top = Platform::absolutePath(m_baseDir);
    // When the top folder's attributes cannot be had, no handler is called and the walk returns
    // false.
    if (!Platform::fileAttributes(top))
        return false;

    // Whatever way the walk ends, an error from a handler included, it is no longer busy.
    struct Busy
    {
        TSearchDir* walker;
        explicit Busy(TSearchDir* w) : walker(w) { walker->m_busy = true; }
        ~Busy()
        {
            walker->m_queue.clear();
            walker->m_busy = false;
        }
    } busy(this);

    m_queue.clear();
    // Listings from an earlier walk are dropped here, so takeListing only returns what this walk
    // read.
    m_listings.clear();
    bool Continue = true;
    bool IgnoreSubDir = false;
    DoFind(top, TSearchFileData(), IgnoreSubDir, Continue);
    if (!Continue)
        return false;
    if (!IgnoreSubDir)
        m_queue.push_back(top);

    const QString everything = QStringLiteral("*.*");
    while (!m_queue.empty()) {
        // Taking from the front gives the level order: subfolders queued while one level is read
        // come after that whole level.
        const QString folder = std::move(m_queue.front());
        m_queue.pop_front();
        Platform::FolderListing listing;
        Platform::FileFind find;
        for (bool found = find.findFirst(Platform::joinPath(folder, everything), m_keepListings ? &listing : nullptr);
             found; found = find.findNext()) {
            if (!find.isFolder())
                continue;
            const QString& name = find.name();
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            // Reset for every folder, so one folder's answer does not carry over to the next.
            IgnoreSubDir = false;
            const QString path = Platform::joinPath(folder, name);
            DoFind(path, TSearchFileData(), IgnoreSubDir, Continue);
            if (!Continue)
                return false;
            if (!IgnoreSubDir)
                m_queue.push_back(path);
        }
        if (listing.isComplete())
            m_listings.insert(folder, std::move(listing));
    }
    return true;
}
