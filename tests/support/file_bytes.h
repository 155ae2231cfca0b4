#pragma once

#include <QByteArray>
#include <QString>

// A file's whole content; empty when it cannot be read.
QByteArray readBack(const QString& path);

// Writes a file with exactly these bytes; a test fails when it cannot be opened.
void writeFile(const QString& path, const QByteArray& bytes = QByteArray("x"));
