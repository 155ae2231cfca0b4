/*
 * Points the user's home, config and cache variables into a temporary folder for a test's length,
 * each through a ScopedVariable that restores exactly the prior state, unsetting one that was
 * unset.
 */
#include "user_folders.h"

#include <QDir>
#include <QFile>

namespace {

void setVariable(const char* name, const std::optional<QByteArray>& value)
{
    if (value)
        qputenv(name, *value);
    else
        qunsetenv(name);
}

} // namespace

ScopedVariable::ScopedVariable(const char* name, const std::optional<QByteArray>& value) : m_name(name)
{
    // The old value is kept only when set, so a variable set to empty comes back empty rather than
    // unset.
    if (qEnvironmentVariableIsSet(name))
        m_old = qgetenv(name);
    setVariable(name, value);
}

ScopedVariable::~ScopedVariable()
{
    setVariable(m_name, m_old);
}

// m_home is declared before the variables, so its path exists when they are set.
UserFolders::UserFolders()
    : m_homeVariable("HOME", QFile::encodeName(m_home.path())),
      m_configVariable("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config")))),
      m_cacheVariable("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))))
{}

UserFolders::~UserFolders() = default;

QString UserFolders::configFolder() const
{
    return m_home.filePath(QStringLiteral("config/kavetta"));
}

QString UserFolders::cacheFolder() const
{
    return m_home.filePath(QStringLiteral("cache/kavetta"));
}

void UserFolders::setVideosFolder(const QString& path) const
{
    // The file cannot be written without its folder; it holds the single line
    // XDG_VIDEOS_DIR="path".
    QDir().mkpath(m_home.filePath(QStringLiteral("config")));
    QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_VIDEOS_DIR=\"" + QFile::encodeName(path) + "\"\n");
}
