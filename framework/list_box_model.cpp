#include "list_box_model.h"

#include "file_names.h"

#include <algorithm>
#include <iterator>

namespace {

QCollator fileManagerCollator()
{
    QLocale locale;
    // The C locale has no collation of its own; English uses the common root order.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

} // namespace

TListBoxModel::TListBoxModel(QObject* parent) : QAbstractListModel(parent), m_collator(fileManagerCollator()) {}

TListBoxModel::~TListBoxModel() = default;

int TListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return QVariant();
    return text(index.row());
}

QStringList TListBoxModel::texts() const
{
    QStringList result;
    result.reserve(count());
    for (const Row& row : m_rows)
        result.append(row.text);
    return result;
}

bool TListBoxModel::lessThan(const QString& a, const QString& b)
{
    return rowLess(rowOf(a), rowOf(b));
}

const TListBoxModel::Folder* TListBoxModel::folderOf(QStringView path)
{
    // Rows come folder by folder: most rows have the folder of the row before.
    if (m_lastFolder && path == m_lastFolderPath)
        return m_lastFolder;
    const QString key = path.toString();
    const Folder* folder = m_folderIndex.value(key);
    if (!folder) {
        const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
        const Folder* parent = separator < 0 ? nullptr : folderOf(path.left(separator));
        Folder made{m_collator.sortKey(path.mid(separator + 1).toString()), {}};
        if (parent)
            made.chain = parent->chain;
        m_folders.push_back(std::move(made));
        Folder& added = m_folders.back();
        added.chain.push_back(&added);
        folder = &added;
        m_folderIndex.insert(key, folder);
    }
    m_lastFolder = folder;
    m_lastFolderPath = key;
    return folder;
}

TListBoxModel::Row TListBoxModel::rowOf(const QString& text)
{
    // A row sorts by the name as it reads, which for a name that is not UTF-8 is not its text.
    const QString shown = Platform::displayFileName(text);
    const qsizetype separator = shown.lastIndexOf(QLatin1Char('/'));
    const Folder* folder = separator < 0 ? nullptr : folderOf(QStringView(shown).left(separator));
    return Row{text, folder, m_collator.sortKey(separator < 0 ? shown : shown.mid(separator + 1))};
}

bool TListBoxModel::rowLess(const Row& a, const Row& b)
{
    if (a.folder == b.folder)
        return a.key.compare(b.key) < 0;
    // Part by part: the folders' parts, then the row's own last part.
    static const std::vector<const Folder*> none;
    const auto& left = a.folder ? a.folder->chain : none;
    const auto& right = b.folder ? b.folder->chain : none;
    const size_t leftParts = left.size() + 1;
    const size_t rightParts = right.size() + 1;
    size_t i = 0;
    while (i < left.size() && i < right.size() && left[i] == right[i])
        ++i;
    for (; i < leftParts && i < rightParts; ++i) {
        const QCollatorSortKey& l = i < left.size() ? left[i]->key : a.key;
        const QCollatorSortKey& r = i < right.size() ? right[i]->key : b.key;
        const int order = l.compare(r);
        if (order != 0)
            return order < 0;
    }
    return leftParts < rightParts;
}

void TListBoxModel::setSorted(bool on)
{
    if (on == m_sorted)
        return;
    m_sorted = on;
    if (!on)
        return;
    beginResetModel();
    std::stable_sort(m_rows.begin(), m_rows.end(), rowLess);
    endResetModel();
}

int TListBoxModel::add(const QString& text)
{
    Row row = rowOf(text);
    const auto at = m_sorted ? std::upper_bound(m_rows.begin(), m_rows.end(), row, rowLess) : m_rows.end();
    const int position = int(at - m_rows.begin());
    beginInsertRows(QModelIndex(), position, position);
    m_rows.insert(at, std::move(row));
    endInsertRows();
    return position;
}

void TListBoxModel::add(const QStringList& texts)
{
    if (texts.isEmpty())
        return;
    std::vector<Row> batch;
    batch.reserve(size_t(texts.size()));
    for (const QString& text : texts)
        batch.push_back(rowOf(text));
    if (!m_sorted) {
        beginInsertRows(QModelIndex(), count(), count() + int(batch.size()) - 1);
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        endInsertRows();
        return;
    }
    std::stable_sort(batch.begin(), batch.end(), rowLess);
    if (m_rows.empty()) {
        beginResetModel();
        m_rows.swap(batch);
        endResetModel();
        return;
    }
    std::vector<Row> merged;
    merged.reserve(m_rows.size() + batch.size());
    // Equal rows: those already there first, as single additions would have it.
    std::merge(std::make_move_iterator(m_rows.begin()), std::make_move_iterator(m_rows.end()),
               std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()), std::back_inserter(merged),
               rowLess);
    beginResetModel();
    m_rows.swap(merged);
    endResetModel();
}

void TListBoxModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_folderIndex.clear();
    m_folders.clear();
    m_lastFolder = nullptr;
    m_lastFolderPath.clear();
    endResetModel();
}
