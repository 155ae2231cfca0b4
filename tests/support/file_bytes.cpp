/*
 * Test file helpers: a failed read gives empty bytes, while a failed open for writing fails the
 * current test.
 */
#include "file_bytes.h"

#include <QFile>
#include <QtTest>

QByteArray readBack(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}
