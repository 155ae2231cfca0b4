#pragma once

#include <QString>

#include <exception>

// The program's errors. Each carries the text the error box shows; an error that leaves an
// event handler is shown by the application object and skips the rest of that handler.
class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_bytes(m_message.toUtf8()) {}
    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_bytes.constData(); }

private:
    QString m_message;
    QByteArray m_bytes;
};

// A file could not be opened for reading ("ファイル %s は開けません").
class EFOpenError : public Exception
{
public:
    explicit EFOpenError(const QString& fileName)
        : Exception(QString::fromUtf8("ファイル %1 は開けません").arg(fileName))
    {}
};

// A text that does not convert into what was asked for: a number that is not one, or a value
// that cannot be copied into an object of another kind.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// An index outside a list ("リストのインデックスが範囲を超えています (%d)").
class EListError : public Exception
{
public:
    explicit EListError(int index)
        : Exception(QString::fromUtf8("リストのインデックスが範囲を超えています (%1)").arg(index))
    {}
};

// A settings file could not be written ("%s に書き込めません", with the file's full path).
class EIniFileException : public Exception
{
public:
    explicit EIniFileException(const QString& fileName)
        : Exception(QString::fromUtf8("%1 に書き込めません").arg(fileName))
    {}
};
