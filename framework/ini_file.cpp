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
    if (!Platform::writeProfileString(m_fileName, Section, Ident, Value))
        throw EIniFileException(Platform::displayFileName(m_fileName));
}

void TIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TIniFile::WritePath(const QString& Section, const QString& Ident, const QString& Value)
{
    const QByteArray stored = Platform::storedPathBytes(Value).value_or(QByteArray());
    if (!Platform::writeProfileBytes(m_fileName, Section, Ident, stored))
        throw EIniFileException(Platform::displayFileName(m_fileName));
}
