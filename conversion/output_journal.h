#pragma once

#include "files.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;

// The older files of outputs, set aside beside themselves while a run replaces them, and the
// journal that knows of them, so that whatever way a run ends, and even after a kill, an
// older file comes back unless its replacement was finished.
class TOutputJournal
{
public:
    // The journals of running copies live in `folder` (by default the user's cache folder's
    // "journal" folder: Platform::userCacheFolder() + "/journal"): one file per copy, held
    // by a QLockFile while the object lives.
    explicit TOutputJournal(const QString& folder = defaultFolder());
    // What is still set aside (neither let go nor put back) comes back as putBack brings it.
    ~TOutputJournal();
    TOutputJournal(const TOutputJournal&) = delete;
    TOutputJournal& operator=(const TOutputJournal&) = delete;
    static QString defaultFolder();

    struct SetAside
    {
        QString path;   // where the older entry is now; empty when there was none
        QString reason; // empty on success; else why not (the output then untouched)
    };
    // Before a file's first pass. When `output` names an entry (a file, or a link, set aside as
    // the link itself; its target is never written), an entry is written to the journal (and
    // flushed to the disk), then the older entry is renamed beside itself under a hidden name:
    // "." + name + ".kavetta-before" (e.g. "/out/.one.mp4.kavetta-before"), or
    // ".one.mp4.kavetta-before-2", "-3", … when that is taken; no earlier set-aside file is ever
    // replaced. With `placeholder`, the output is then made anew, empty and exclusively, and its
    // device and inode recorded in the entry, so the encoder's -y writes into a file the journal
    // knows. When nothing stands at `output` (or a folder, a pipe or a device, which -y does not
    // empty): nothing happens, success, empty path. An output set aside already keeps its entry.
    // Failures (a journal that cannot be written: nothing is renamed; a rename that fails: the
    // entry is dropped again; a placeholder that cannot be made: the older file comes back)
    // leave the output as it was, and the reason says why.
    SetAside setAside(const QString& output, bool placeholder);
    // The replacement is finished: the older copy goes, and its entry.
    void letGo(const QString& output);
    // Any other end: the older entry comes back under its name, byte for byte as it was. What
    // stands at `output` now is replaced only when it is the placeholder this journal made
    // (same device and inode) — the partial the passes wrote; when the name is free it is
    // simply renamed back; when something else stands there (a file written meanwhile by
    // someone else), the older file goes to a free visible name beside it instead, "one (前).mp4"
    // then "one (前 2).mp4", … and nothing is overwritten. The entry goes, but for one whose
    // folder cannot be reached now (a medium unplugged): that stays for a later start.
    void putBack(const QString& output);
    // Whether this copy's journal could be made (held and writable).
    bool isOpen() const;

    // At start-up: puts back what copies that are gone left set aside. Only journals whose
    // owner is gone are read (their lock is stale: the process that held it no longer runs; a
    // running copy's journal is never touched). Each entry: when its set-aside file exists, it
    // is put back as putBack does (renamed over the output when the output is missing or is
    // still the file the entry recorded; to a free visible name when the output is another
    // file); an entry whose folder is not there is kept for a later start (the journal stays);
    // an entry whose set-aside file is gone is dropped quietly. Nothing else of the save folder
    // is touched. A journal left with no entries is removed with its lock file.
    static void replayAbandoned(const QString& folder = defaultFolder());

private:
    // One older entry set aside: the output's and the set-aside's bytes, and the placeholder
    // made in the output's place (none when both numbers are 0).
    struct Entry
    {
        QByteArray output;
        QByteArray setAside;
        Platform::FileIdentity placeholder;
    };
    enum class Outcome { Back, Dropped, Kept };

    static Outcome bringBack(const Entry& entry);
    static QByteArray journalText(const QList<Entry>& entries);
    static std::optional<QList<Entry>> readJournal(const QByteArray& text);
    static bool writeJournal(const QByteArray& journal, const QList<Entry>& entries);
    int indexOf(const QByteArray& output) const;

    QString m_folder;
    QByteArray m_journal; // this copy's journal file, by its bytes
    int m_folderHandle = -1;
    std::unique_ptr<QLockFile> m_lock;
    QList<Entry> m_entries;
};
