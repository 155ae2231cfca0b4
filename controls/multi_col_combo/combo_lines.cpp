/*
 * Holds the combo's items as a list model of two string lists that stay the same length, since
 * every insertion, removal and reset changes both. The own text is cut from the line with FieldOf
 * by the target column, read through the callback when the line is added or set. Changing the
 * target column later therefore leaves stored own texts as they were.
 */
#include "combo_lines.h"

#include "field_rule.h"

TComboLines::TComboLines(std::function<int()> targetColumn, QObject* parent)
    : QAbstractListModel(parent), m_targetColumn(std::move(targetColumn))
{}

int TComboLines::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant TComboLines::data(const QModelIndex& index, int role) const
{
    // The lists share their length, so this bound also covers the own texts.
    if (!index.isValid() || index.row() >= m_lines.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return m_lines.at(index.row());
    case Qt::EditRole:
        return m_ownTexts.at(index.row());
    default:
        return QVariant();
    }
}

bool TComboLines::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Display and edit role both replace the whole line and recompute its own text; an own text
    // cannot be set apart from its line.
    if (!index.isValid() || index.row() >= m_lines.size() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    const QString line = value.toString();
    m_lines[index.row()] = line;
    m_ownTexts[index.row()] = FieldOf(line, m_targetColumn());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TComboLines::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No item is editable or draggable through the view.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool TComboLines::insertRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || row > m_lines.size() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // Rows made this way hold empty lines and empty own texts until setData fills them.
    m_lines.insert(row, count, QString());
    m_ownTexts.insert(row, count, QString());
    endInsertRows();
    return true;
}

bool TComboLines::removeRows(int row, int count, const QModelIndex& parent)
{
    // A range running past the end refuses the whole removal instead of trimming it.
    if (parent.isValid() || row < 0 || count < 1 || row + count > m_lines.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_lines.remove(row, count);
    m_ownTexts.remove(row, count);
    endRemoveRows();
    return true;
}

QModelIndexList TComboLines::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                   Qt::MatchFlags flags) const
{
    // A display-role search is sent to the edit role, so QComboBox::findText matches the own text,
    // not the whole line.
    return QAbstractListModel::match(start, role == Qt::DisplayRole ? int(Qt::EditRole) : role, value, hits, flags);
}

QString TComboLines::OwnText(int row) const
{
    // Rows out of range, such as -1 for no current item, give empty text.
    return row >= 0 && row < m_ownTexts.size() ? m_ownTexts.at(row) : QString();
}

void TComboLines::InsertLine(int row, const QString& line)
{
    beginInsertRows(QModelIndex(), row, row);
    m_lines.insert(row, line);
    m_ownTexts.insert(row, FieldOf(line, m_targetColumn()));
    endInsertRows();
}

void TComboLines::RemoveLine(int row)
{
    // removeRows refuses a bad row, so such a removal does nothing.
    removeRows(row, 1);
}

void TComboLines::Clear()
{
    // One reset empties both lists with a single notification instead of per-row removals.
    beginResetModel();
    m_lines.clear();
    m_ownTexts.clear();
    endResetModel();
}
