#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;
class TListBox;
class TSearchFile;
struct TSearchFileData;

// The input list's one owner: takes every path from where it arrives (a drop anywhere on the
// window, the command line) to its row: a file as it was named, a folder as everything found
// beneath it. While anything is listed the drop panel is hidden and the start buttons are on;
// emptying the list brings the panel back and turns the buttons off.
class TInputList
{
public:
    // Takes the window's file drops and the search's finds from here on.
    TInputList(QWidget* window, TListBox* list, QWidget* dropPanel, QList<QWidget*> startButtons, TSearchFile* search);

    // A drop: its paths are taken as an event handler takes them, so an error shows in the
    // error box and what was found before it stays listed.
    void DropFiles(const QStringList& paths);

    // Takes each path in turn. A path that names nothing is skipped without a word: a missing
    // one, a file with a separator after it, one holding a character no name can hold. So is
    // the root however it is spelt, as the root of a drive is. A folder's rows are put in place
    // together once it has been searched.
    void takePaths(const QStringList& paths);

    // The folder search's OnFind: the entry found (a full path) becomes a row.
    void SearchFile1Find(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& Continue);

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
