#pragma once

#include <QString>

// Where the program keeps the files it writes for itself (the settings, the preview still). A
// portable program keeps them in its own folder when that folder is writable, as on Windows.
// An installed program keeps nothing under its prefix, for any user (root included): the
// install rules leave a marker file in its folder, and its work files go to the user's folders.
namespace Platform {

// Whether the program folder holds the install marker.
bool isInstalled(const QString& programFolder);

// Whether the folder exists and files can be created in it.
bool folderIsWritable(const QString& path);

// Whether the program keeps its work files in its own folder: portable and writable.
bool usesProgramFolder(const QString& programFolder);

// The user's home folder, by the exact bytes of its name; empty when it cannot be told.
QString homeFolder();

// The program's folder under the user's configuration folder ($XDG_CONFIG_HOME/kavetta, by
// default ~/.config/kavetta) and under the cache folder ($XDG_CACHE_HOME/kavetta, by default
// ~/.cache/kavetta). Neither is created here.
QString userConfigFolder();
QString userCacheFolder();

// The folder for work files: the program's folder when the program uses it, else the user
// folder (which is not created here).
QString workFolder(const QString& programFolder, const QString& userFolder);
// The work file's path in that folder.
QString workFilePath(const QString& programFolder, const QString& userFolder, const QString& name);

} // namespace Platform
