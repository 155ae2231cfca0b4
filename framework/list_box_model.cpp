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

// Printable ASCII, most paths, reads as it is.
bool readsAsText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u' ' && c < u'\x7f'; });
}

// The text a path reads as.
QString readable(const QString& text)
{
    return readsAsText(text) ? text : Platform::displayFileName(text);
}

} // namespace

TListBoxModel::TListBoxModel(QObject* parent)
    : QAbstractListModel(parent), m_collator(fileManagerCollator()), m_top(nullptr, {}, m_collator.sortKey(QString()))
{}

TListBoxModel::~TListBoxModel() = default;

int TListBoxModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant TListBoxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return QVariant();
    // Rows are paths: shown readably, whatever bytes their names are made of.
    return Platform::displayFileName(text(index.row()));
}

QStringList TListBoxModel::texts() const
{
    QStringList result;
    result.reserve(count());
    for (const Row& row : m_rows)
        result.append(row.text);
    return result;
}

bool TListBoxModel::lessThan(const QString& a, const QString& b) const
{
    const QStringList left = readable(a).split(QLatin1Char('/'));
    const QStringList right = readable(b).split(QLatin1Char('/'));
    for (qsizetype i = 0; i < left.size() && i < right.size(); ++i) {
        const int order = m_collator.compare(left.at(i), right.at(i));
        if (order != 0)
            return order < 0;
    }
    return left.size() < right.size();
}

void TListBoxModel::markChanged(Folder* folder)
{
    if (!folder->changed) {
        folder->changed = true;
        m_changed.push_back(folder);
    }
}

TListBoxModel::Folder* TListBoxModel::folderOf(QStringView path)
{
    // Rows come folder by folder: most rows have the folder of the row before.
    if (m_lastFolder && path == m_lastFolderPath)
        return m_lastFolder;
    const QString key = path.toString();
    Folder* folder = m_folderIndex.value(key);
    if (!folder) {
        const qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
        Folder* parent = separator < 0 ? &m_top : folderOf(path.left(separator));
        QCollatorSortKey nameKey = m_collator.sortKey(path.mid(separator + 1).toString());
        const auto at =
            std::lower_bound(parent->children.begin(), parent->children.end(), nameKey,
                             [](const Folder* f, const QCollatorSortKey& k) { return f->key.compare(k) < 0; });
        if (at != parent->children.end() && (*at)->key.compare(nameKey) == 0) {
            folder = *at;
        } else {
            m_folders.emplace_back(parent, parent->chain, std::move(nameKey));
            folder = &m_folders.back();
            folder->chain.push_back(folder);
            parent->children.insert(at, folder);
            markChanged(parent);
        }
        m_folderIndex.insert(key, folder);
    }
    m_lastFolder = folder;
    m_lastFolderPath = key;
    return folder;
}

std::vector<TListBoxModel::Row> TListBoxModel::rowsOf(const QStringList& texts)
{
    std::vector<Row> rows;
    rows.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        const bool plain = readsAsText(text);
        const QString shown = plain ? text : Platform::displayFileName(text);
        const qsizetype separator = shown.lastIndexOf(QLatin1Char('/'));
        Folder* folder = separator < 0 ? &m_top : folderOf(QStringView(shown).left(separator));
        rows.push_back(Row{text, folder, 0, plain});
        markChanged(folder);
    }
    for (Row& row : rows)
        row.folder->unranked.push_back(&row);
    rankChangedFolders();
    return rows;
}

void TListBoxModel::rankChangedFolders()
{
    // A folder that gains names ranks them together with the names it holds already: its rows
    // in the list are found in one pass over it.
    const bool rowsThere =
        std::any_of(m_changed.cbegin(), m_changed.cend(), [](const Folder* f) { return f->rows > 0; });
    if (rowsThere) {
        for (Row& row : m_rows) {
            if (row.folder->changed)
                row.folder->unranked.push_back(&row);
        }
    }
    // One folder at a time, so only its own rows' collation keys exist at once.
    struct Name
    {
        QCollatorSortKey key;
        quint32* rank;
    };
    std::vector<Name> names;
    QString name; // one buffer for every row's last part
    for (Folder* folder : m_changed) {
        names.clear();
        names.reserve(folder->children.size() + folder->unranked.size());
        for (Folder* child : folder->children)
            names.push_back(Name{child->key, &child->rank});
        for (Row* row : folder->unranked) {
            const QString shown = row->readsAsText ? row->text : Platform::displayFileName(row->text);
            const qsizetype start = shown.lastIndexOf(QLatin1Char('/')) + 1;
            name.resize(shown.size() - start);
            std::copy(shown.cbegin() + start, shown.cend(), name.data());
            names.push_back(Name{m_collator.sortKey(name), &row->rank});
        }
        std::sort(names.begin(), names.end(), [](const Name& a, const Name& b) { return a.key.compare(b.key) < 0; });
        quint32 rank = 0;
        for (size_t i = 0; i < names.size(); ++i) {
            if (i > 0 && names[i - 1].key.compare(names[i].key) != 0)
                ++rank;
            *names[i].rank = rank;
        }
        folder->rows = qsizetype(folder->unranked.size());
        folder->unranked = std::vector<Row*>();
        folder->changed = false;
    }
    m_changed.clear();
}

bool TListBoxModel::rowLess(const Row& a, const Row& b)
{
    if (a.folder == b.folder)
        return a.rank < b.rank;
    // Part by part: past the folders both have, the first part that differs decides, else the
    // path that ends there (a folder goes before what it holds).
    const auto& left = a.folder->chain;
    const auto& right = b.folder->chain;
    size_t i = 0;
    while (i < left.size() && i < right.size() && left[i] == right[i])
        ++i;
    const quint32 leftRank = i < left.size() ? left[i]->rank : a.rank;
    const quint32 rightRank = i < right.size() ? right[i]->rank : b.rank;
    if (leftRank != rightRank)
        return leftRank < rightRank;
    return left.size() < right.size();
}

void TListBoxModel::setSorted(bool on)
{
    if (on == m_sorted)
        return;
    m_sorted = on;
    if (!on)
        return;
    beginResetModel();
    sortRows(m_rows.begin(), m_rows.end());
    endResetModel();
}

void TListBoxModel::mergeRuns(RowIterator first, RowIterator middle, RowIterator last)
{
    if (first == middle || middle == last || !rowLess(*middle, *(middle - 1)))
        return;
    // Folders seldom interleave: a later run that goes wholly before the earlier one moves
    // without a comparison per row.
    if (rowLess(*(last - 1), *first)) {
        std::rotate(first, middle, last);
        return;
    }
    // Only the overlap is merged; equal rows keep the earlier run's first.
    first = std::upper_bound(first, middle, *middle, rowLess);
    last = std::lower_bound(middle, last, *(middle - 1), rowLess);
    std::inplace_merge(first, middle, last, rowLess);
}

void TListBoxModel::sortRows(RowIterator first, RowIterator last)
{
    // Rows come folder by folder. Each folder's run is sorted by the ranks of the rows' own
    // names alone, then neighbouring runs are merged, level by level.
    std::vector<RowIterator> bounds{first};
    for (auto row = first; row != last; ++row) {
        if (row != first && row->folder != (row - 1)->folder)
            bounds.push_back(row);
    }
    bounds.push_back(last);
    for (size_t run = 0; run + 1 < bounds.size(); ++run)
        std::stable_sort(bounds[run], bounds[run + 1], rowLess);
    while (bounds.size() > 2) {
        std::vector<RowIterator> merged{first};
        size_t run = 0;
        for (; run + 2 < bounds.size(); run += 2) {
            mergeRuns(bounds[run], bounds[run + 1], bounds[run + 2]);
            merged.push_back(bounds[run + 2]);
        }
        if (merged.back() != last) // an odd run left over
            merged.push_back(last);
        bounds.swap(merged);
    }
}

int TListBoxModel::add(const QString& text)
{
    Row row = std::move(rowsOf(QStringList{text}).front());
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
    std::vector<Row> batch = rowsOf(texts);
    if (!m_sorted) {
        beginInsertRows(QModelIndex(), count(), count() + int(batch.size()) - 1);
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        endInsertRows();
        return;
    }
    sortRows(batch.begin(), batch.end());
    beginResetModel();
    if (m_rows.empty()) {
        m_rows.swap(batch);
    } else {
        // Equal rows: those already there first, as single additions would have it.
        const size_t before = m_rows.size();
        m_rows.reserve(before + batch.size());
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        batch = std::vector<Row>();
        mergeRuns(m_rows.begin(), m_rows.begin() + qsizetype(before), m_rows.end());
    }
    endResetModel();
}

void TListBoxModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_folderIndex.clear();
    m_folders.clear();
    m_top.children.clear();
    m_top.rows = 0;
    m_top.changed = false;
    m_top.unranked.clear();
    m_changed.clear();
    m_lastFolder = nullptr;
    m_lastFolderPath.clear();
    endResetModel();
}
