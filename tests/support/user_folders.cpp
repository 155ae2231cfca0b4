#include "user_folders.h"

#include <QDir>
#include <QFile>

namespace {

void restore(const char* variable, const QByteArray& value)
{
    if (value.isNull())
        qunsetenv(variable);
    else
        qputenv(variable, value);
}

} // namespace

UserFolders::UserFolders()
    : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldCache(qgetenv("XDG_CACHE_HOME"))
{
    // qgetenv gives a null array for a missing variable, which restore() unsets again.
    if (!qEnvironmentVariableIsSet("HOME"))
        m_oldHome = QByteArray();
    if (!qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
        m_oldConfig = QByteArray();
    if (!qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
        m_oldCache = QByteArray();
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("cache"))));
}

UserFolders::~UserFolders()
{
    restore("HOME", m_oldHome);
    restore("XDG_CONFIG_HOME", m_oldConfig);
    restore("XDG_CACHE_HOME", m_oldCache);
}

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
    QDir().mkpath(m_home.filePath(QStringLiteral("config")));
    QFile dirs(m_home.filePath(QStringLiteral("config/user-dirs.dirs")));
    if (dirs.open(QIODevice::WriteOnly))
        dirs.write("XDG_VIDEOS_DIR=\"" + QFile::encodeName(path) + "\"\n");
}
