#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary program folder: the program file's path in it, and the preset file beside it.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QString& programName = QStringLiteral("Tolvane"));
    // With the default preset file already written, for a window built right after it.
    struct WithProfile
    {
    };
    explicit ProgramFolder(WithProfile);

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    QString programFile() const { return m_dir.filePath(m_programName); }

    void writeFile(const QString& name, const QByteArray& bytes) const;
    // A small preset file of two lines, in UTF-8.
    void writeProfile(const QByteArray& bytes = defaultProfile()) const
    {
        writeFile(QStringLiteral("profile.txt"), bytes);
    }
    static QByteArray defaultProfile();

private:
    QTemporaryDir m_dir;
    QString m_programName;
};
