#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Files and folders in a temporary folder, made through the system calls with the exact bytes
// of their names (never through Qt's name conversion), so a name may be Shift-JIS or Latin-1.
// An entry ending in "/" is a folder, any other a file; missing folders above an entry are made.
class TempTree
{
public:
    explicit TempTree(const QStringList& entries = {});
    ~TempTree();
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Makes the entry; false when the system refused.
    bool make(const QString& entry, const QByteArray& content = QByteArray("clip")) const;
    bool makeRaw(const QByteArray& entry, const QByteArray& content = QByteArray("clip")) const;

    // The program's path for an entry (an absolute one is kept as it is).
    QString root() const;
    QString path(const QString& relative) const;
    QStringList paths(const QStringList& relatives) const;
    QString rawPath(const QByteArray& relative) const;

    // The names in a folder of the tree, as bytes, sorted bytewise.
    QList<QByteArray> namesIn(const QByteArray& folder = QByteArray()) const;

private:
    QByteArray m_root;
    QTemporaryDir m_dir;
};
