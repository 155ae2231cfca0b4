#pragma once

#include <QString>

// Where the program keeps the files it writes for itself (the settings, the preview still): in
// its own folder when that folder is writable, as a portable program does, otherwise in the
// user's folders, because an installed program's folder is read-only for its users.
namespace Platform {

// Whether files can be created in the folder and its mode lets anybody write into it: a folder
// made read-only for everybody counts as read-only for root too.
bool folderIsWritable(const QString& path);

// The program's folder under the user's configuration folder ($XDG_CONFIG_HOME/kavetta, by
// default ~/.config/kavetta) and under the cache folder ($XDG_CACHE_HOME/kavetta, by default
// ~/.cache/kavetta). Neither is created here.
QString userConfigFolder();
QString userCacheFolder();

// The folder for work files: the program's folder when it is writable, else the user folder
// (which is not created here).
QString workFolder(const QString& programFolder, const QString& userFolder);
// The work file's path in that folder.
QString workFilePath(const QString& programFolder, const QString& userFolder, const QString& name);

} // namespace Platform
