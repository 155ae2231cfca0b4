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
// path part by part, so the rows below a folder follow the folder's own row directly. Rows that
// compare equal keep the order they came in; nothing removes duplicates.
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

    // Whether a sorts before b.
    bool lessThan(const QString& a, const QString& b);

private:
    // A folder part of the rows' paths, shared by every row below it. Its chain runs from the
    // first part of the path to itself.
    struct Folder
    {
        QCollatorSortKey key;
        std::vector<const Folder*> chain;
    };
    struct Row
    {
        QString text;
        const Folder* folder; // null for a text without a separator
        QCollatorSortKey key; // of the last part
    };
    static bool rowLess(const Row& a, const Row& b);
    Row rowOf(const QString& text);
    const Folder* folderOf(QStringView path);

    QCollator m_collator;
    std::vector<Row> m_rows;
    bool m_sorted = false;
    std::deque<Folder> m_folders;
    QHash<QString, const Folder*> m_folderIndex;
    const Folder* m_lastFolder = nullptr;
    QString m_lastFolderPath;
};
