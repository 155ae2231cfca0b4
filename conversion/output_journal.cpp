#include "output_journal.h"

#include "file_names.h"
#include "paths.h"
#include "text_file.h"
#include "work_files.h"

#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The journal is a text of lines: the format's name first, then one line per older entry set
// aside, "<output> <set-aside> <device> <inode>", both paths as the hexadecimal digits of their
// bytes (a name may hold any byte, a line feed or a space included), then the placeholder's
// device and inode (0 0 when none was made).

namespace {

const char* const kFormatLine = "kavetta output journal 1";
const char* const kJournalSuffix = ".journal";
const char* const kLockSuffix = ".lock";
const char* const kHiddenSuffix = ".kavetta-before";
// More set-aside or kept-back files of one name than anyone leaves: a name that cannot be had.
constexpr int kMostNumbers = 10000;

QString nameText(const QByteArray& bytes)
{
    return Platform::decodeFileName(bytes);
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString couldNotSetAside(int error)
{
    return QString::fromUtf8("以前のファイルを退避できませんでした: ") + errorText(error);
}

QString couldNotRecord(const QString& folder)
{
    return QString::fromUtf8("記録を書けませんでした: ") + folder;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

bool isFolder(const QByteArray& path)
{
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The path's bytes from the root: the journal is read again from another current folder.
std::optional<QByteArray> absoluteBytes(const QString& path)
{
    const auto bytes = Platform::encodeFileName(Platform::absolutePath(path));
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

// ".one.mp4.kavetta-before" beside "one.mp4", then "….kavetta-before-2", "-3", …
QByteArray hiddenName(const QByteArray& output, int number)
{
    QByteArray name = '.' + nameOf(output) + kHiddenSuffix;
    if (number > 1)
        name += '-' + QByteArray::number(number);
    return joined(folderOf(output), name);
}

// "one (前).mp4" beside "one.mp4", then "one (前 2).mp4", …
QByteArray visibleName(const QByteArray& output, int number)
{
    const QByteArray name = nameOf(output);
    const qsizetype dot = name.lastIndexOf('.');
    const QByteArray stem = dot > 0 ? name.left(dot) : name;
    const QByteArray extension = dot > 0 ? name.mid(dot) : QByteArray();
    const QString mark = number > 1 ? QString::fromUtf8(" (前 %1)").arg(number) : QString::fromUtf8(" (前)");
    return joined(folderOf(output), stem + mark.toUtf8() + extension);
}

// QLockFile names its file through Qt's own name conversion, which cannot give every byte: a
// folder whose name it cannot give is reached through a descriptor of it instead.
QString lockFileName(const QByteArray& folder, const QByteArray& name, int& folderHandle)
{
    if (QFile::encodeName(QFile::decodeName(folder)) == folder)
        return QFile::decodeName(joined(folder, name));
    if (folderHandle < 0)
        folderHandle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle < 0)
        return QString();
    return QStringLiteral("/proc/self/fd/%1/").arg(folderHandle) + QFile::decodeName(name);
}

bool isHexadecimal(const QByteArray& digits)
{
    return digits.size() % 2 == 0 && std::all_of(digits.begin(), digits.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

TOutputJournal::TOutputJournal(const QString& folder) : m_folder(folder)
{
    const auto bytes = Platform::encodeFileName(folder);
    if (!bytes || bytes->isEmpty() || !Platform::createFolders(folder))
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = QByteArray::number(::getpid()) + '-' +
                                QByteArray::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, '0') +
                                kJournalSuffix;
        const QByteArray journal = joined(*bytes, name);
        struct stat info;
        if (::lstat(journal.constData(), &info) == 0)
            continue; // a journal left by an earlier copy
        auto lock = std::make_unique<QLockFile>(lockFileName(*bytes, name + kLockSuffix, m_folderHandle));
        // Only a dead owner makes a lock stale, however long a run holds it.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            m_lock = std::move(lock);
            m_journal = journal;
            return;
        }
        if (lock->error() != QLockFile::LockFailedError)
            return;
    }
}

TOutputJournal::~TOutputJournal()
{
    if (isOpen() && !m_entries.isEmpty()) {
        QList<Entry> kept;
        for (const Entry& entry : std::as_const(m_entries)) {
            if (bringBack(entry) == Outcome::Kept)
                kept << entry;
        }
        // What could not come back now stays in the journal, which outlives its lock.
        writeJournal(m_journal, kept);
    }
    m_lock.reset();
    if (m_folderHandle >= 0)
        ::close(m_folderHandle);
}

QString TOutputJournal::defaultFolder()
{
    return Platform::joinPath(Platform::userCacheFolder(), QStringLiteral("journal"));
}

bool TOutputJournal::isOpen() const
{
    return m_lock && m_lock->isLocked();
}

TOutputJournal::SetAside TOutputJournal::setAside(const QString& output, bool placeholder)
{
    const auto path = absoluteBytes(output);
    if (!path)
        return {};
    if (const int index = indexOf(*path); index >= 0)
        return {nameText(m_entries.at(index).setAside), QString()};
    struct stat info;
    if (::lstat(path->constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {QString(), couldNotSetAside(errno)};
    }
    // -y empties a file, or the file a link points to; a folder, pipe or device it does not.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode))
        return {};
    if (!isOpen())
        return {QString(), couldNotRecord(m_folder)};

    Entry entry{*path, QByteArray(), Platform::FileIdentity()};
    int error = EEXIST;
    for (int number = 1; number <= kMostNumbers && error == EEXIST; ++number) {
        entry.setAside = hiddenName(*path, number);
        struct stat taken;
        if (::lstat(entry.setAside.constData(), &taken) == 0)
            continue;
        // The journal knows the name before the file has it, so a kill between the two loses
        // nothing.
        if (!writeJournal(m_journal, m_entries + QList<Entry>{entry}))
            return {QString(), couldNotRecord(m_folder)};
        if (Platform::renameNoReplace(nameText(*path), nameText(entry.setAside)))
            error = 0;
        else
            error = errno;
    }
    if (error != 0) {
        writeJournal(m_journal, m_entries);
        return {QString(), couldNotSetAside(error)};
    }
    m_entries.append(entry);
    if (!placeholder)
        return {nameText(entry.setAside), QString()};

    const auto made = Platform::createExclusive(nameText(*path));
    if (!made) {
        error = errno;
        putBack(output);
        return {QString(), couldNotSetAside(error)};
    }
    m_entries.last().placeholder = *made;
    if (!writeJournal(m_journal, m_entries)) {
        putBack(output);
        return {QString(), couldNotRecord(m_folder)};
    }
    return {nameText(entry.setAside), QString()};
}

void TOutputJournal::letGo(const QString& output)
{
    const auto path = absoluteBytes(output);
    const int index = path ? indexOf(*path) : -1;
    if (index < 0)
        return;
    // The older copy goes before its entry: an entry without its file is dropped later, while
    // the entry must not outlive this call, or a later start would put the older file back
    // over the finished one.
    Platform::removeFile(nameText(m_entries.at(index).setAside));
    m_entries.removeAt(index);
    writeJournal(m_journal, m_entries);
}

void TOutputJournal::putBack(const QString& output)
{
    const auto path = absoluteBytes(output);
    const int index = path ? indexOf(*path) : -1;
    if (index < 0 || bringBack(m_entries.at(index)) == Outcome::Kept)
        return;
    m_entries.removeAt(index);
    writeJournal(m_journal, m_entries);
}

int TOutputJournal::indexOf(const QByteArray& output) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).output == output)
            return int(i);
    }
    return -1;
}

TOutputJournal::Outcome TOutputJournal::bringBack(const Entry& entry)
{
    // A folder that cannot be reached now (a medium unplugged) may come back: the entry waits.
    if (!isFolder(folderOf(entry.output)))
        return Outcome::Kept;
    const QString setAside = nameText(entry.setAside);
    const QString output = nameText(entry.output);
    const auto older = Platform::entryIdentity(setAside);
    if (!older)
        return errno == ENOENT ? Outcome::Dropped : Outcome::Kept;

    auto standing = Platform::entryIdentity(output);
    if (!standing) {
        if (errno != ENOENT)
            return Outcome::Kept;
        if (Platform::renameNoReplace(setAside, output))
            return Outcome::Back;
        if (errno != EEXIST)
            return Outcome::Kept;
        standing = Platform::entryIdentity(output); // made meanwhile
    }
    // Both names for the older file (a second name given where renames cannot refuse to
    // replace): it is in its place already.
    if (standing && *standing == *older)
        return Platform::removeFile(setAside) ? Outcome::Back : Outcome::Kept;
    // The placeholder, with what the passes wrote into it, is the one file it may replace.
    const bool placeholderMade = !(entry.placeholder == Platform::FileIdentity());
    if (standing && placeholderMade && *standing == entry.placeholder)
        return Platform::renameFile(setAside, output) ? Outcome::Back : Outcome::Kept;
    // Someone else's file has the name: the older one comes back beside it.
    for (int number = 1; number <= kMostNumbers; ++number) {
        if (Platform::renameNoReplace(setAside, nameText(visibleName(entry.output, number))))
            return Outcome::Back;
        if (errno != EEXIST)
            return Outcome::Kept;
    }
    return Outcome::Kept;
}

QByteArray TOutputJournal::journalText(const QList<Entry>& entries)
{
    QByteArray text = QByteArray(kFormatLine) + '\n';
    for (const Entry& entry : entries) {
        text += entry.output.toHex() + ' ' + entry.setAside.toHex() + ' ' +
                QByteArray::number(entry.placeholder.device) + ' ' + QByteArray::number(entry.placeholder.inode) + '\n';
    }
    return text;
}

std::optional<QList<TOutputJournal::Entry>> TOutputJournal::readJournal(const QByteArray& text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.takeFirst() != kFormatLine)
        return std::nullopt;
    QList<Entry> entries;
    for (const QByteArray& line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(' ');
        bool deviceRead = false;
        bool inodeRead = false;
        if (fields.size() != 4 || !isHexadecimal(fields.at(0)) || !isHexadecimal(fields.at(1)))
            return std::nullopt;
        const Entry entry{QByteArray::fromHex(fields.at(0)),
                          QByteArray::fromHex(fields.at(1)),
                          {fields.at(2).toULongLong(&deviceRead), fields.at(3).toULongLong(&inodeRead)}};
        // A line this program did not write: the journal is left as it is.
        if (!deviceRead || !inodeRead || !entry.output.startsWith('/') || !entry.setAside.startsWith('/') ||
            entry.output.contains('\0') || entry.setAside.contains('\0'))
            return std::nullopt;
        entries << entry;
    }
    return entries;
}

bool TOutputJournal::writeJournal(const QByteArray& journal, const QList<Entry>& entries)
{
    if (journal.isEmpty())
        return false;
    // A journal with nothing in it is no journal: nothing is left behind.
    if (entries.isEmpty())
        return ::unlink(journal.constData()) == 0 || errno == ENOENT;
    return Platform::replaceFileContents(nameText(journal), journalText(entries));
}

void TOutputJournal::replayAbandoned(const QString& folder)
{
    const auto bytes = Platform::encodeFileName(folder);
    if (!bytes || bytes->isEmpty())
        return;
    DIR* listing = ::opendir(bytes->constData());
    if (!listing)
        return;
    // Journals by their names, with or without their lock files.
    const QByteArray lockedSuffix = QByteArray(kJournalSuffix) + kLockSuffix;
    QList<QByteArray> journals;
    while (const dirent* found = ::readdir(listing)) {
        QByteArray name(found->d_name);
        if (name.endsWith(lockedSuffix))
            name.chop(qsizetype(std::strlen(kLockSuffix)));
        if (name.endsWith(kJournalSuffix) && name.size() > qsizetype(std::strlen(kJournalSuffix)) &&
            !journals.contains(name))
            journals << name;
    }
    ::closedir(listing);
    std::sort(journals.begin(), journals.end());

    int folderHandle = -1;
    for (const QByteArray& name : std::as_const(journals)) {
        QLockFile lock(lockFileName(*bytes, name + kLockSuffix, folderHandle));
        lock.setStaleLockTime(0);
        // Taken only when no lock is there or its owner no longer runs; while this holds it, no
        // other copy replays the same journal.
        if (!lock.tryLock(0))
            continue;
        const QByteArray journal = joined(*bytes, name);
        struct stat info;
        if (::lstat(journal.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue; // a copy that set nothing aside: only its lock file was left, and goes now
        const auto text = Platform::readFileBytes(nameText(journal));
        const auto entries = text ? readJournal(*text) : std::nullopt;
        if (!entries)
            continue;
        QList<Entry> kept;
        for (const Entry& entry : *entries) {
            if (bringBack(entry) == Outcome::Kept)
                kept << entry;
        }
        if (kept.isEmpty() || kept.size() != entries->size())
            writeJournal(journal, kept);
    }
    if (folderHandle >= 0)
        ::close(folderHandle);
}
