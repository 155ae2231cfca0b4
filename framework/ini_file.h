#pragma once

#include <QString>

// A settings file of sections and keys. Each read looks at the file as it is now, and each
// write changes the file at once, so what was written before a failing write stays written.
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
    // its value does not read back as the name it was written for.
    QString ReadPath(const QString& Section, const QString& Ident, const QString& Default) const;

    // Raise the ini error naming the file when it cannot be written.
    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    // A name the file cannot carry (a line break in it, bytes neither UTF-8 nor Shift-JIS) is
    // stored empty instead, so it costs that one value alone and reading gives the default.
    void WritePath(const QString& Section, const QString& Ident, const QString& Value);

private:
    QString m_fileName;
};
