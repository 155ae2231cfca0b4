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
