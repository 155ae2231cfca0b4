/*
 * Reads go straight to the platform's profile functions, so each one sees the file as it is at
 * that moment. A single write on TIniFile is a TIniBatch of one entry that is applied at once. A
 * batch only records entries in order, and UpdateFile applies them all inside one
 * Platform::updateProfile call, raising EIniFileException when that call reports failure.
 */
#include "ini_file.h"

#include "conversions.h"
#include "exceptions.h"
#include "file_names.h"
#include "profile_file.h"

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    return Platform::readProfileString(m_fileName, Section, Ident).value_or(Default);
}

int TIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    QString text = ReadString(Section, Ident, QString());
    // A "0x"/"0X" prefix is turned into a '$' prefix before conversion: "0x1F" becomes "$1F".
    // Exactly "0x" (two characters) is passed on unchanged.
    if (text.size() > 2 && text.at(0) == QLatin1Char('0') &&
        (text.at(1) == QLatin1Char('x') || text.at(1) == QLatin1Char('X')))
        text = QLatin1Char('$') + text.mid(2);
    return Framework::TryStrToInt(text).value_or(Default);
}

QString TIniFile::ReadPath(const QString& Section, const QString& Ident, const QString& Default) const
{
    return Platform::readProfilePath(m_fileName, Section, Ident).value_or(Default);
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // A single write goes through a one-entry batch, so it gets the same whole-file update and the
    // same exception as a batch.
    TIniBatch batch(*this);
    batch.WriteString(Section, Ident, Value);
    batch.UpdateFile();
}

void TIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    // The value is stored as decimal text, which ReadInteger takes back as it is.
    WriteString(Section, Ident, QString::number(Value));
}

void TIniFile::WritePath(const QString& Section, const QString& Ident, const QString& Value)
{
    TIniBatch batch(*this);
    batch.WritePath(Section, Ident, Value);
    batch.UpdateFile();
}

void TIniBatch::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // Entries are kept in call order, including duplicates, and are applied in that order.
    m_entries.append({Section, Ident, Value, false});
}

void TIniBatch::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TIniBatch::WritePath(const QString& Section, const QString& Ident, const QString& Value)
{
    m_entries.append({Section, Ident, Value, true});
}

void TIniBatch::UpdateFile()
{
    const bool written = Platform::updateProfile(m_fileName, [this](Platform::ProfileText& text) {
        for (const Entry& entry : std::as_const(m_entries)) {
            // If a path value cannot be set, the key is set empty instead, which loses only that
            // value. The update is abandoned only when the empty value fails too.
            const bool set = entry.path ? text.setPath(entry.section, entry.ident, entry.value) ||
                                              text.setPath(entry.section, entry.ident, QString())
                                        : text.setValue(entry.section, entry.ident, entry.value);
            if (!set)
                return false; // nothing is written: the file stays as it was
        }
        return true;
    });
    // The exception names the file in readable form.
    if (!written)
        throw EIniFileException(Platform::displayFileName(m_fileName));
}
