#include "input_list.h"

#include "file_find.h"
#include "search_file.h"
#include "standard_controls.h"

#include <QWidget>

namespace {

// "clips/" names the folder "clips" (shells complete folder names with the slash); the root
// stays "/", which names no entry.
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

TInputList::TInputList(TListBox* list, QWidget* dropPanel, QList<QWidget*> startButtons, TSearchFile* search)
    : m_list(list), m_dropPanel(dropPanel), m_startButtons(std::move(startButtons)), m_search(search)
{}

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

void TInputList::takePath(const QString& path)
{
    takePaths(QStringList{path});
}

void TInputList::takeOne(const QString& path)
{
    Platform::FileFind lookup;
    const QString named = withoutTrailingSeparators(path);
    if (!lookup.lookUp(named))
        return;
    if (lookup.entry().attributes & Platform::FileAttribute::Directory) {
        m_search->setDirectory(named);
        m_search->setSearchName(QStringLiteral("*.*"));
        m_search->Search();
    } else {
        // As it was named: a relative path stays relative.
        m_pending.append(path);
    }
    lookup.close();
    if (m_list->count() + m_pending.size() > 0) {
        m_dropPanel->hide();
        for (QWidget* button : qAsConst(m_startButtons))
            button->setEnabled(true);
    }
}

void TInputList::addFound(const QString& path)
{
    if (m_intakes > 0)
        m_pending.append(path);
    else
        m_list->addItem(path);
}

void TInputList::commitPending()
{
    if (m_intakes > 0 || m_pending.isEmpty())
        return;
    const QStringList rows = std::exchange(m_pending, QStringList());
    m_list->addItems(rows);
}

void TInputList::clear()
{
    m_list->clear();
    m_dropPanel->show();
    for (QWidget* button : qAsConst(m_startButtons))
        button->setEnabled(false);
}
