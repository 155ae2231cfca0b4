#pragma once

#include <QAbstractListModel>
#include <QCollator>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <string>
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
    // Adds many rows at once: the new names are ranked in their folders, then every row is put
    // in its place in one pass, so a large batch costs about what sorting its names does. A
    // list held nowhere else (moved in) gives its texts over without copying them.
    void add(QStringList texts);
    void clear();

    // Whether a sorts before b, worked out from the two texts alone.
    bool lessThan(const QString& a, const QString& b) const;

private:
    class AsciiOrder;
    struct Row;
    // A folder part of the rows' paths, shared by every row below it; folders whose names
    // compare equal (they differ in letter case only) are one, so what lies below them
    // interleaves as their paths compare. Every name directly in a folder, its rows' last parts
    // and its sub-folders, has a rank there: names compare as their ranks do, so rows are
    // ordered by whole numbers and no row keeps a collation key.
    struct Folder
    {
        Folder(Folder* parent, std::vector<Folder*> chain, QCollatorSortKey key, std::optional<std::string> plainKey)
            : parent(parent), chain(std::move(chain)), key(std::move(key)), plainKey(std::move(plainKey))
        {}

        Folder* parent = nullptr;            // null for the top, where names without a separator are
        std::vector<Folder*> chain;          // from the first part of the path to itself; empty at the top
        QCollatorSortKey key;                // of its own name
        std::optional<std::string> plainKey; // of its own name, when it is printable ASCII
        std::vector<Folder*> children;       // ordered by key
        quint32 rank = 0;                    // among the names in its parent
        quint32 names = 0;                   // ranks given in it: its distinct names
        quint32 first = 0;                   // its place in the list's order (see orderRows)
        quint32 extent = 0;                  // the places it and what lies below it take
        qsizetype rows = 0;                  // rows directly in it
        bool changed = false;                // has names not ranked yet
        std::vector<Row*> unranked;          // its rows whose ranks are to be given
    };
    struct Row
    {
        QString text;
        Folder* folder;
        quint32 rank;     // of its last part in its folder
        bool readsAsText; // its text is what it reads as
    };

    static bool rowLess(const Row& a, const Row& b);
    // Puts rows in order, stably, in time linear in their number: each gets its place from the
    // folder tree (a folder's names by rank, a sub-folder's rows right after its own name).
    void orderRows(std::vector<Row>& rows);
    static quint32 placeFolders(Folder* folder, quint32 first);
    static quint32 placeOf(const Row& row);

    // The rows for texts, their folders made and their ranks given, the ranks of the rows there
    // are kept in step.
    std::vector<Row> rowsOf(QStringList texts);
    Folder* folderOf(QStringView path);
    void markChanged(Folder* folder);
    void rankChangedFolders();
    // Ranks a folder's names by keys of printable ASCII (see AsciiOrder); false, ranking
    // nothing, when a name has no such key.
    bool rankByAsciiKeys(Folder* folder);
    void rankByCollationKeys(Folder* folder);
    const AsciiOrder& asciiOrder();

    QCollator m_collator;
    std::unique_ptr<AsciiOrder> m_asciiOrder; // made on first use
    std::vector<Row> m_rows;
    bool m_sorted = false;
    Folder m_top;
    std::deque<Folder> m_folders;
    QHash<QString, Folder*> m_folderIndex;
    std::vector<Folder*> m_changed;
    Folder* m_lastFolder = nullptr;
    QString m_lastFolderPath;
};
