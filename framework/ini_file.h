#pragma once

#include <QList>
#include <QString>

// A settings file of sections and keys. Each read looks at the file as it is now, and each
// write changes the file at once, so what was written before a failing write stays written.
// Several keys written together go through TIniBatch instead.
class TIniFile
{
public:
    explicit TIniFile(QString FileName) : m_fileName(std::move(FileName)) {}

    const QString& FileName() const { return m_fileName; }

    // The key's text (at most 2047 characters), or Default when the key or the file is missing.
    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // The key's number: text longer than two characters that starts with "0x" or "0X" is
    // hexadecimal, anything else goes through the framework's integer conversion. Default when
    // the key is missing or does not convert.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;

    // A folder or file path, by the exact bytes of its name: Default when the key is missing or
    // its value names no path (see TIniBatch::WritePath for how a name is kept).
    QString ReadPath(const QString& Section, const QString& Ident, const QString& Default) const;

    // Raise the ini error naming the file when it cannot be written.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WritePath(const QString& Section, const QString& Ident, const QString& Value);

private:
    QString m_fileName;
};

// Writes to a settings file gathered and made as one: UpdateFile reads the file once, sets every
// key written since and replaces the file, under the file's lock, so a second copy of the
// program writing the same file at the same moment never mixes its keys with these; the last to
// write wins whole. Nothing reaches the file before UpdateFile.
class TIniBatch
{
public:
    explicit TIniBatch(const TIniFile& File) : m_fileName(File.FileName()) {}

    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    // The name is kept by its exact bytes: as text, readable on Windows too, and when text cannot
    // carry it (bytes that are not UTF-8), by its bytes as well in a key of its own beside it. A
    // name no file name can be (a NUL in it) is stored empty instead, so it costs that one value
    // alone and reading gives the default.
    void WritePath(const QString& Section, const QString& Ident, const QString& Value);

    // Raises the ini error naming the file when it cannot be written (or a value cannot be
    // stored): then nothing at all is written and the file stays as it was.
    void UpdateFile();

private:
    struct Entry
    {
        QString section;
        QString ident;
        QString value;
        bool path = false;
    };

    QString m_fileName;
    QList<Entry> m_entries;
};
