#pragma once

#include <QString>

// Path rules, written once for both path styles: the Windows one ("C:\clips\a.avi", where a
// colon also ends a drive part) and the native one of this system ("/home/u/clips/a.avi").
namespace Platform {

enum class PathStyle { Windows, Posix };

// The program is built for Linux alone. The Windows style stays beside it so that every path
// rule is written for both styles and checked against Windows examples.
constexpr PathStyle nativePathStyle()
{
    return PathStyle::Posix;
}

QChar pathSeparator(PathStyle style = nativePathStyle());

// Position of the last character that ends a folder part (separator, or a drive colon in the
// Windows style), or -1.
qsizetype lastDelimiter(const QString& path, PathStyle style = nativePathStyle());

// The folder of a program file without its trailing separator; a root keeps its own
// ("C:\Tolvane.exe" gives "C:\", "/Tolvane" gives "/").
QString applicationDirectoryOf(const QString& programFile, PathStyle style = nativePathStyle());

// The name after the last folder part, and that name without its extension.
QString extractFileName(const QString& path, PathStyle style = nativePathStyle());
QString extractFileBaseName(const QString& path, PathStyle style = nativePathStyle());
// The extension with its dot: from the last "." that comes after every folder part, or empty.
QString extractFileExt(const QString& path, PathStyle style = nativePathStyle());

// Removes one trailing separator. A root stays whole on this system ("/"), because the empty
// text would no longer name it; a Windows drive root loses it ("D:\" gives "D:") as there
// the drive alone still names it.
QString excludeTrailingSeparator(const QString& path, PathStyle style = nativePathStyle());
bool endsWithSeparator(const QString& path, PathStyle style = nativePathStyle());

// "folder + separator + name", without doubling a separator the folder already ends with.
QString joinPath(const QString& folder, const QString& name, PathStyle style = nativePathStyle());

// The path made absolute against the given folder (itself absolute), with "." and ".." parts
// resolved by the text alone: a link in it is kept, not followed, and ".." never climbs above
// the root. A trailing separator stays (it says the path is a folder). The empty path stays
// empty. In the Windows style a drive-relative path ("D:x")
// starts at the current folder when that is on the same drive, else at the drive's root, and a
// path from the root without a drive ("\x") takes the current folder's drive.
QString absolutePathIn(const QString& path, const QString& currentFolder, PathStyle style = nativePathStyle());

// The path made absolute against the given folder as the kernel would take it (native style):
// ".." after a symbolic link to a folder steps up from where the link leads, as a shell's "ls"
// does, so the prefix up to that link is replaced by its resolved form. Everything else is kept
// as written: a link not followed by ".." stays (a link to a file as the last name too), and a
// part that does not exist yet is stepped back in the text, as creating the folders would do.
// Doubled separators and "." parts are dropped, ".." never climbs above the root, and a
// trailing separator stays. The empty path stays empty; without a current folder a relative
// path is only tidied, as absolutePathIn does.
QString resolvedAbsolutePath(const QString& path, const QString& currentFolder);

// A leading "~" alone or followed by "/" stands for the home folder, as in a shell; any other
// path, "~user" and "a/~" included, is returned as it is. An empty home folder changes nothing.
QString expandHomeFolder(const QString& path, const QString& homeFolder);

// The current folder, by the exact bytes of its name; empty when it cannot be read (removed
// under the program).
QString currentFolder();
// The path made absolute against the current folder.
QString absolutePath(const QString& path);

// The running program file, as the kernel knows it (not argv[0]).
QString applicationFilePath();

} // namespace Platform
