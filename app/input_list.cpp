#include "input_list.h"

#include "application.h"
#include "file_drop.h"
#include "file_find.h"
#include "files.h"
#include "paths.h"
#include "search_file.h"
#include "standard_controls.h"

#include <QWidget>

namespace {

// "clips/" names the folder "clips" (shells complete folder names with the slash); the root
// stays "/", which names no entry.
QString withoutTrailingSeparators(QString path)
{
    for (QString shorter = Platform::excludeTrailingSeparator(path); shorter != path;
         shorter = Platform::excludeTrailingSeparator(path))
        path = shorter;
    return path;
}

} // namespace

TInputList::TInputList(QWidget* window, TListBox* list, QWidget* dropPanel, QList<QWidget*> startButtons,
                       TSearchFile* search)
    : m_list(list), m_dropPanel(dropPanel), m_startButtons(std::move(startButtons)), m_search(search)
{
    new TFileDropRouter(window, [this](const QStringList& files) { DropFiles(files); });
    m_search->setOnFind(bindEvent(this, &TInputList::SearchFile1Find));
}

void TInputList::DropFiles(const QStringList& paths)
{
    Framework::runHandler([&] { takePaths(paths); });
}

void TInputList::takePaths(const QStringList& paths)
{
    // The rows of the whole intake are merged into the list at its end, also when an error
    // cuts it short, so what was found stays listed.
    ++m_intakes;
    try {
        for (const QString& path : paths)
            takeOne(path);
    } catch (...) {
        --m_intakes;
        commitPending();
        throw;
    }
    --m_intakes;
    commitPending();
}

void TInputList::takeOne(const QString& path)
{
    // After a file, a separator names nothing ("Not a directory"); after a folder, the folder.
    const bool folderOnly = Platform::excludeTrailingSeparator(path) != path;
    const QString named = withoutTrailingSeparators(path);
    Platform::FileFind lookup;
    if (!lookup.lookUp(named))
        return;
    const bool folder = lookup.entry().attributes & Platform::FileAttribute::Directory;
    lookup.close();
    if (folder) {
        // However it is spelt ("/.", "/..", "/./"), the root would be the whole file system.
        if (Platform::isFileSystemRoot(named))
            return;
        m_search->setDirectory(named);
        m_search->setSearchName(QStringLiteral("*.*"));
        m_search->Search();
    } else if (!folderOnly) {
        // As it was named: a relative path stays relative.
        m_pending.append(path);
    }
    if (m_list->count() + m_pending.size() > 0) {
        m_dropPanel->hide();
        for (QWidget* button : qAsConst(m_startButtons))
            button->setEnabled(true);
    }
}

void TInputList::SearchFile1Find(QObject*, const QString& Name, const TSearchFileData&, bool&)
{
    // Continue is left alone: a search always runs to its end.
    if (m_intakes > 0)
        m_pending.append(Name);
    else
        m_list->addItem(Name);
}

void TInputList::commitPending()
{
    if (m_intakes > 0 || m_pending.isEmpty())
        return;
    // Handed over, not copied: the list takes the texts as they are.
    m_list->addItems(std::exchange(m_pending, QStringList()));
}

void TInputList::clear()
{
    m_list->clear();
    m_dropPanel->show();
    for (QWidget* button : qAsConst(m_startButtons))
        button->setEnabled(false);
}
