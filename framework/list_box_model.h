#pragma once

#include <QAbstractListModel>
#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

// The rows of a list box: one text each. Sorted, a row stands where a file manager would show
// it: letter case ignored, numbers by their value, by the rules of the user's language, and a
// path part by part, so the rows below a folder follow the folder's own row directly. A name
// that is not UTF-8 sorts as it reads. Rows that compare equal keep the order they came in;
// nothing removes duplicates.
class TListBoxModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit TListBoxModel(QObject* parent = nullptr);
    ~TListBoxModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int count() const { return int(m_rows.size()); }
    const QString& text(int row) const { return m_rows.at(size_t(row)).text; }
    QStringList texts() const;

    bool isSorted() const { return m_sorted; }
    // Turning sorting on puts the rows there are in order.
    void setSorted(bool on);

    // Adds one row (at its sorted place, or at the end) and returns where it went.
    int add(const QString& text);
    // Adds many rows at once: sorted, they are ordered among themselves and merged in one pass,
    // so a large batch costs no more than sorting it.
    void add(const QStringList& texts);
    void clear();

    // Whether a sorts before b, worked out from the two texts alone.
    bool lessThan(const QString& a, const QString& b) const;

private:
    struct Row;
    // A folder part of the rows' paths, shared by every row below it; folders whose names
    // compare equal (they differ in letter case only) are one, so what lies below them
    // interleaves as their paths compare. Every name directly in a folder, its rows' last parts
    // and its sub-folders, has a rank there: names compare as their ranks do, so rows are
    // ordered by whole numbers and no row keeps a collation key.
    struct Folder
    {
        Folder(Folder* parent, std::vector<Folder*> chain, QCollatorSortKey key)
            : parent(parent), chain(std::move(chain)), key(std::move(key))
        {}

        Folder* parent = nullptr;      // null for the top, where names without a separator are
        std::vector<Folder*> chain;    // from the first part of the path to itself; empty at the top
        QCollatorSortKey key;          // of its own name
        std::vector<Folder*> children; // ordered by key
        quint32 rank = 0;              // among the names in its parent
        qsizetype rows = 0;            // rows directly in it
        bool changed = false;          // has names not ranked yet
        std::vector<Row*> unranked;    // its rows whose ranks are to be given
    };
    struct Row
    {
        QString text;
        Folder* folder;
        quint32 rank;     // of its last part in its folder
        bool readsAsText; // its text is what it reads as
    };
    using RowIterator = std::vector<Row>::iterator;

    static bool rowLess(const Row& a, const Row& b);
    // Sorts rows stably; fast when they come in runs of one folder, as a folder search gives them.
    static void sortRows(RowIterator first, RowIterator last);
    // Merges two neighbouring sorted runs into one, stably.
    static void mergeRuns(RowIterator first, RowIterator middle, RowIterator last);

    // The rows for texts, their folders made and their ranks given, the ranks of the rows there
    // are kept in step.
    std::vector<Row> rowsOf(const QStringList& texts);
    Folder* folderOf(QStringView path);
    void markChanged(Folder* folder);
    void rankChangedFolders();

    QCollator m_collator;
    std::vector<Row> m_rows;
    bool m_sorted = false;
    Folder m_top;
    std::deque<Folder> m_folders;
    QHash<QString, Folder*> m_folderIndex;
    std::vector<Folder*> m_changed;
    Folder* m_lastFolder = nullptr;
    QString m_lastFolderPath;
};
