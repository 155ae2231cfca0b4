#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A scratch user for the length of a test: HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME point into
// a temporary folder, so nothing the program keeps for its user touches the real one. The
// variables are put back as they were at the end.
class UserFolders
{
public:
    UserFolders();
    ~UserFolders();
    UserFolders(const UserFolders&) = delete;
    UserFolders& operator=(const UserFolders&) = delete;

    QString home() const { return m_home.path(); }
    // $XDG_CONFIG_HOME/kavetta and $XDG_CACHE_HOME/kavetta.
    QString configFolder() const;
    QString cacheFolder() const;
    // Names the user's videos folder as the desktop's user-dirs.dirs does.
    void setVideosFolder(const QString& path) const;

private:
    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
    QByteArray m_oldCache;
};
