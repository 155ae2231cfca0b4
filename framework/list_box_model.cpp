#include "list_box_model.h"

#include "file_names.h"

#include <algorithm>
#include <cstring>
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

// Whether every character is printable ASCII.
bool isPrintableAscii(QStringView text)
{
    // Every row's path goes through here: a test per character without an early exit, in
    // blocks of a fixed size that the compiler turns into vector instructions.
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    bool outside = false;
    qsizetype i = 0;
    for (; i + 16 <= size; i += 16) {
        for (int k = 0; k < 16; ++k)
            outside |= char16_t(units[i + k] - u' ') >= char16_t(u'\x7f' - u' ');
    }
    for (; i < size; ++i)
        outside |= char16_t(units[i] - u' ') >= char16_t(u'\x7f' - u' ');
    return !outside;
}

// Printable ASCII, most paths, reads as it is.
bool readsAsText(const QString& text)
{
    return isPrintableAscii(text);
}

// The text a path reads as.
QString readable(const QString& text)
{
    return readsAsText(text) ? text : Platform::displayFileName(text);
}

} // namespace

// The collation's order on names of printable ASCII as a byte key per name, so such names sort by
// comparing bytes rather than by collation keys, at a fraction of their cost. The collation
// gives each such character one weight, equal for the two cases of a letter, and a run of digits
// the weight of a number, numbers ordered by value (leading zeros do not count); a name's key
// is those weights in turn. The weights are read from the collation itself, and the key is used
// only when it orders a set of probes exactly as the collation does: a language whose collation
// joins letters (Czech "ch" after "h", Danish "aa") keeps collation keys.
class TListBoxModel::AsciiOrder
{
public:
    explicit AsciiOrder(const QCollator& collator)
    {
        // Every printable character but the digits, for which "0" stands as a number.
        std::vector<QString> singles;
        for (char16_t c = u' '; c < u'\x7f'; ++c) {
            if (c < u'1' || c > u'9')
                singles.emplace_back(QChar(c));
        }
        std::stable_sort(singles.begin(), singles.end(),
                         [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        quint8 weight = 1;
        for (size_t i = 0; i < singles.size(); ++i) {
            // A character the collation ignores has no weight of its own.
            if (collator.compare(singles[i], QString()) == 0)
                return;
            if (i > 0 && collator.compare(singles[i - 1], singles[i]) != 0)
                ++weight;
            m_weights[singles[i].at(0).unicode()] = weight;
        }
        m_number = m_weights[u'0'];
        for (char16_t c = u' '; c < u'\x7f'; ++c) {
            if (c != u'0' && m_weights[c] == m_number)
                return; // a character weighs as a number
        }
        m_valid = probesAgree(collator);
    }

    bool isValid() const { return m_valid; }

    // Appends the key of a name of printable ASCII; false for a number of more than 254
    // digits, which the collation weighs in parts. Every byte is at least 1, so a key that is
    // a prefix of another, zero-padded, still sorts first.
    bool appendKey(QStringView name, std::string& key) const
    {
        const qsizetype size = name.size();
        for (qsizetype i = 0; i < size;) {
            const char16_t c = name.at(i).unicode();
            if (c < u'0' || c > u'9') {
                key.push_back(char(m_weights[c & 0x7f]));
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < size && name.at(end) >= u'0' && name.at(end) <= u'9')
                ++end;
            while (i < end - 1 && name.at(i) == u'0')
                ++i;
            if (end - i > 254)
                return false;
            // The number's weight, its count of digits, then its digits: longer is larger.
            key.push_back(char(m_number));
            key.push_back(char(end - i));
            for (; i < end; ++i)
                key.push_back(char(name.at(i).unicode() - u'0' + 1));
        }
        return true;
    }

private:
    // Two-character names of letters and the separators names often hold, ordered by their
    // keys, must come in the collation's order too; digits in and around names likewise.
    bool probesAgree(const QCollator& collator) const
    {
        const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz -_.'");
        std::vector<std::pair<std::string, QString>> probes;
        for (const QChar a : alphabet) {
            for (const QChar b : alphabet)
                probes.emplace_back(std::string(), QString(a) + b);
        }
        for (const char* text : {"0", "00", "007", "7", "8", "10", "a", "a0", "a1", "a01", "a2", "a10", "a1b", "a 1",
                                 "1a", "A1", "z9", "z10"})
            probes.emplace_back(std::string(), QString::fromLatin1(text));
        for (auto& [key, text] : probes)
            appendKey(text, key);
        std::stable_sort(probes.begin(), probes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 1; i < probes.size(); ++i) {
            const int expected = probes[i - 1].first == probes[i].first ? 0 : -1;
            const int order = collator.compare(probes[i - 1].second, probes[i].second);
            if ((order < 0 ? -1 : order > 0 ? 1 : 0) != expected)
                return false;
        }
        return true;
    }

    quint8 m_weights[128] = {};
    quint8 m_number = 0;
    bool m_valid = false;
};

TListBoxModel::TListBoxModel(QObject* parent)
    : QAbstractListModel(parent), m_collator(fileManagerCollator()),
      m_top(nullptr, {}, m_collator.sortKey(QString()), std::string())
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

const TListBoxModel::AsciiOrder& TListBoxModel::asciiOrder()
{
    if (!m_asciiOrder)
        m_asciiOrder = std::make_unique<AsciiOrder>(m_collator);
    return *m_asciiOrder;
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
        const QStringView name = path.mid(separator + 1);
        QCollatorSortKey nameKey = m_collator.sortKey(name.toString());
        const auto at =
            std::lower_bound(parent->children.begin(), parent->children.end(), nameKey,
                             [](const Folder* f, const QCollatorSortKey& k) { return f->key.compare(k) < 0; });
        if (at != parent->children.end() && (*at)->key.compare(nameKey) == 0) {
            folder = *at;
        } else {
            std::optional<std::string> plainKey;
            if (isPrintableAscii(name) && asciiOrder().isValid()) {
                plainKey.emplace();
                if (!asciiOrder().appendKey(name, *plainKey))
                    plainKey.reset();
            }
            m_folders.emplace_back(parent, parent->chain, std::move(nameKey), std::move(plainKey));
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

std::vector<TListBoxModel::Row> TListBoxModel::rowsOf(QStringList texts)
{
    std::vector<Row> rows;
    rows.reserve(size_t(texts.size()));
    QString displayed;
    // The rows take the texts over: from a list held nowhere else, without copying.
    for (QString& text : texts) {
        const bool plain = readsAsText(text);
        if (!plain)
            displayed = Platform::displayFileName(text);
        const QStringView shown = plain ? QStringView(text) : QStringView(displayed);
        const qsizetype separator = shown.lastIndexOf(u'/');
        Folder* folder = separator < 0 ? &m_top : folderOf(shown.left(separator));
        rows.push_back(Row{std::move(text), folder, 0, plain});
        markChanged(folder);
    }
    texts = QStringList();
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
    for (Folder* folder : m_changed) {
        if (!rankByAsciiKeys(folder))
            rankByCollationKeys(folder);
        folder->rows = qsizetype(folder->unranked.size());
        folder->unranked = std::vector<Row*>();
        folder->changed = false;
    }
    m_changed.clear();
}

namespace {

// The last part of a row's path as it reads.
QStringView lastPart(const QString& shown)
{
    return QStringView(shown).mid(shown.lastIndexOf(QLatin1Char('/')) + 1);
}

// Gives ranks to names in the order of their keys, equal keys the same rank; returns how many.
template <typename Name, typename Less> quint32 giveRanks(std::vector<Name>& names, Less less)
{
    std::sort(names.begin(), names.end(), less);
    quint32 rank = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && less(names[i - 1], names[i]))
            ++rank;
        *names[i].rank = rank;
    }
    return names.empty() ? 0 : rank + 1;
}

} // namespace

bool TListBoxModel::rankByAsciiKeys(Folder* folder)
{
    if (!asciiOrder().isValid())
        return false;
    // The keys of all names one after another; a name is its place there and its first eight
    // bytes past what all of them share, so most comparisons are of two whole numbers.
    struct Name
    {
        quint64 head;
        quint32 start;
        quint32 size;
        quint32* rank;
    };
    std::string keys;
    std::vector<Name> names;
    names.reserve(folder->children.size() + folder->unranked.size());
    for (Folder* child : folder->children) {
        if (!child->plainKey)
            return false;
        names.push_back(Name{0, quint32(keys.size()), quint32(child->plainKey->size()), &child->rank});
        keys += *child->plainKey;
    }
    QString shown;
    for (Row* row : folder->unranked) {
        if (!row->readsAsText) {
            shown = Platform::displayFileName(row->text);
            if (!isPrintableAscii(lastPart(shown)))
                return false;
        }
        const quint32 start = quint32(keys.size());
        if (!asciiOrder().appendKey(lastPart(row->readsAsText ? row->text : shown), keys))
            return false;
        names.push_back(Name{0, start, quint32(keys.size() - start), &row->rank});
    }
    size_t shared = names.empty() ? 0 : names.front().size;
    for (const Name& name : names) {
        const char* first = keys.data() + names.front().start;
        const char* own = keys.data() + name.start;
        shared = std::min<size_t>(shared, name.size);
        shared = size_t(std::mismatch(first, first + shared, own).first - first);
    }
    for (Name& name : names) {
        for (size_t i = 0; i < 8; ++i) {
            const size_t at = shared + i;
            name.head = name.head << 8 | (at < name.size ? quint8(keys[name.start + at]) : 0);
        }
    }
    const char* data = keys.data();
    folder->names = giveRanks(names, [shared, data](const Name& a, const Name& b) {
        if (a.head != b.head)
            return a.head < b.head;
        const size_t past = shared + 8;
        const size_t left = a.size > past ? a.size - past : 0;
        const size_t right = b.size > past ? b.size - past : 0;
        const int order =
            std::memcmp(data + a.start + (a.size - left), data + b.start + (b.size - right), std::min(left, right));
        return order != 0 ? order < 0 : left < right;
    });
    return true;
}

void TListBoxModel::rankByCollationKeys(Folder* folder)
{
    struct Name
    {
        QCollatorSortKey key;
        quint32* rank;
    };
    std::vector<Name> names;
    names.reserve(folder->children.size() + folder->unranked.size());
    for (Folder* child : folder->children)
        names.push_back(Name{child->key, &child->rank});
    for (Row* row : folder->unranked) {
        const QString shown = row->readsAsText ? row->text : Platform::displayFileName(row->text);
        names.push_back(Name{m_collator.sortKey(lastPart(shown).toString()), &row->rank});
    }
    folder->names = giveRanks(names, [](const Name& a, const Name& b) { return a.key.compare(b.key) < 0; });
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

quint32 TListBoxModel::placeFolders(Folder* folder, quint32 first)
{
    // A folder's names take one place each in rank order; right after the place of a
    // sub-folder's name come the places of what lies below it.
    folder->first = first;
    quint32 next = first;
    quint32 ranked = 0;
    for (Folder* child : folder->children) {
        next += child->rank - ranked + 1;
        next = placeFolders(child, next);
        ranked = child->rank + 1;
    }
    next += folder->names - std::min(folder->names, ranked);
    folder->extent = next - first;
    return next;
}

quint32 TListBoxModel::placeOf(const Row& row)
{
    const Folder* folder = row.folder;
    // The last sub-folder whose name goes before the row's: the row comes after all below it.
    const auto after = std::lower_bound(folder->children.cbegin(), folder->children.cend(), row.rank,
                                        [](const Folder* child, quint32 rank) { return child->rank < rank; });
    if (after == folder->children.cbegin())
        return folder->first + row.rank;
    const Folder* before = *(after - 1);
    return before->first + before->extent + (row.rank - before->rank - 1);
}

void TListBoxModel::orderRows(std::vector<Row>& rows)
{
    const quint32 places = placeFolders(&m_top, 0);
    // A counting sort by place, which keeps rows of one place in the order they are in.
    std::vector<quint32> target(rows.size());
    {
        std::vector<quint32> starts(size_t(places) + 1, 0);
        for (size_t i = 0; i < rows.size(); ++i) {
            target[i] = placeOf(rows[i]);
            ++starts[target[i] + 1];
        }
        for (size_t place = 1; place < starts.size(); ++place)
            starts[place] += starts[place - 1];
        for (quint32& place : target)
            place = starts[place]++;
    }
    // The rows are moved where they belong in place. Following each cycle of moves through the
    // whole list would touch it in random order, a cache miss a row; so first every row goes
    // to its block of the list, filling each block from its front (few places are written at
    // once), then within the blocks, each small enough for the cache.
    constexpr size_t kBlock = 4096;
    const size_t size = rows.size();
    std::vector<size_t> filled;
    for (size_t start = 0; start < size; start += kBlock)
        filled.push_back(start);
    for (size_t block = 0; block < filled.size(); ++block) {
        const size_t end = std::min(size, (block + 1) * kBlock);
        while (filled[block] < end) {
            const size_t i = filled[block];
            const size_t home = target[i] / kBlock;
            if (home == block) {
                ++filled[block];
                continue;
            }
            const size_t to = filled[home]++;
            std::swap(rows[i], rows[to]);
            std::swap(target[i], target[to]);
        }
    }
    for (size_t i = 0; i < size; ++i) {
        while (target[i] != i) {
            const quint32 to = target[i];
            std::swap(rows[i], rows[to]);
            std::swap(target[i], target[to]);
        }
    }
}

void TListBoxModel::setSorted(bool on)
{
    if (on == m_sorted)
        return;
    m_sorted = on;
    if (!on)
        return;
    beginResetModel();
    orderRows(m_rows);
    endResetModel();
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

void TListBoxModel::add(QStringList texts)
{
    if (texts.isEmpty())
        return;
    std::vector<Row> batch = rowsOf(std::move(texts));
    if (!m_sorted) {
        beginInsertRows(QModelIndex(), count(), count() + int(batch.size()) - 1);
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        endInsertRows();
        return;
    }
    beginResetModel();
    // Equal rows: those already there first, as single additions would have it.
    if (m_rows.empty()) {
        m_rows.swap(batch);
    } else {
        m_rows.reserve(m_rows.size() + batch.size());
        std::move(batch.begin(), batch.end(), std::back_inserter(m_rows));
        batch = std::vector<Row>();
    }
    orderRows(m_rows);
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
    m_top.names = 0;
    m_top.changed = false;
    m_top.unranked.clear();
    m_changed.clear();
    m_lastFolder = nullptr;
    m_lastFolderPath.clear();
    endResetModel();
}
