#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>

// An environment variable set (or, given nothing, unset) for the length of a test, and put
// back as it was at the end.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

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
    ScopedVariable m_homeVariable;
    ScopedVariable m_configVariable;
    ScopedVariable m_cacheVariable;
};
