#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;
class TListBox;
class TSearchFile;

// Brings paths into the input list: a file as it was named, a folder as everything found
// beneath it. While anything is listed the drop panel is hidden and the start buttons are on;
// emptying the list brings the panel back and turns the buttons off.
class TInputList
{
public:
    TInputList(TListBox* list, QWidget* dropPanel, QList<QWidget*> startButtons, TSearchFile* search);

    // Takes each path in turn (a drop, or the command line). A path that names nothing is
    // skipped without a word; so is the root, as the root of a drive is. A folder's rows are
    // put in place together once it has been searched.
    void takePaths(const QStringList& paths);
    void takePath(const QString& path);

    // A row the folder search found (a full path).
    void addFound(const QString& path);

    // Removes every row.
    void clear();

private:
    void takeOne(const QString& path);
    void commitPending();

    TListBox* m_list;
    QWidget* m_dropPanel;
    QList<QWidget*> m_startButtons;
    TSearchFile* m_search;
    QStringList m_pending;
    int m_intakes = 0;
};
