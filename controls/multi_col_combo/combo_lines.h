#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

// The items of a multi-column combo: the whole line of every item, and beside it, index for
// index, the item's own text (the field chosen when the line was added). Views read the whole
// line as the display text and the own text as the edit text; a search by text matches the
// own text, which is what the closed box shows.
class TComboLines : public QAbstractListModel
{
    Q_OBJECT
public:
    // `targetColumn` names the field that becomes a new item's own text.
    TComboLines(std::function<int()> targetColumn, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

    const QStringList& Lines() const { return m_lines; }
    QString OwnText(int row) const;

    // The caller checks the row: 0..count for an insertion, 0..count-1 for a removal.
    void InsertLine(int row, const QString& line);
    void RemoveLine(int row);
    void Clear();

private:
    std::function<int()> m_targetColumn;
    QStringList m_lines;
    QStringList m_ownTexts;
};
