/*
 * Checks the Platform path helpers that work on text under a given PathStyle, so Windows and Posix
 * rules are both tested on any host. In Posix rows a backslash or colon is a name character, and
 * in Windows rows a slash is. Text rules for making a path absolute are checked against a fixed
 * current folder. Then resolvedAbsolutePath is run on a real tree of folders and links made
 * through TempTree and symlink, and its results are compared with what realpath gives. The
 * remaining tests compare the helpers with QDir and QCoreApplication for the running process.
 */
#include "file_names.h"
#include "paths.h"
#include "temp_tree.h"

#include <QCoreApplication>
#include <QtTest>

#include <cstdlib>
#include <unistd.h>

using Platform::PathStyle;
// Registers PathStyle so that QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Platform::PathStyle)

class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void applicationDirectory_data();
    void applicationDirectory();
    void fileNames_data();
    void fileNames();
    void trailingSeparator_data();
    void trailingSeparator();
    void join_data();
    void join();
    void absolutePaths_data();
    void absolutePaths();
    void absoluteAgainstTheCurrentFolder();
    void resolvedPaths_data();
    void resolvedPaths();
    void resolvedWithoutACurrentFolder();
    void homeFolderExpansion_data();
    void homeFolderExpansion();
    void runningProgramFile();
};

// The folder is the text before the last separator of the style. A root keeps its separator,
// giving "C:\\" and "/". A drive with no separator keeps only "C:". With no separator at all the
// folder is empty.
void TestPaths::applicationDirectory_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("expected");

    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    QTest::newRow("win folder") << w << "C:\\Program Files\\Kavetta\\Tolvane.exe"
                                << "C:\\Program Files\\Kavetta";
    QTest::newRow("win drive root keeps backslash") << w << "C:\\Tolvane.exe"
                                                    << "C:\\";
    QTest::newRow("win drive without backslash") << w << "C:Tolvane.exe"
                                                 << "C:";
    QTest::newRow("win share") << w << "\\\\server\\share\\Tolvane.exe"
                               << "\\\\server\\share";
    QTest::newRow("win no folder") << w << "Tolvane.exe"
                                   << "";
    QTest::newRow("posix folder") << p << "/opt/kavetta/Tolvane"
                                  << "/opt/kavetta";
    QTest::newRow("posix root keeps slash") << p << "/Tolvane"
                                            << "/";
    // In Posix style only the slash separates, so a colon or a backslash stays inside the folder's
    // name.
    QTest::newRow("posix colon is a name character") << p << "/media/a:b/Tolvane"
                                                     << "/media/a:b";
    QTest::newRow("posix backslash is a name character") << p << "/x/a\\b/Tolvane"
                                                         << "/x/a\\b";
    QTest::newRow("posix no folder") << p << "Tolvane"
                                     << "";
}

void TestPaths::applicationDirectory()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, programFile);
    QFETCH(QString, expected);
    QCOMPARE(Platform::applicationDirectoryOf(programFile, style), expected);
}

// The base name drops only the last dot and what follows it in the file name, so "name.tar.gz"
// gives "name.tar". A dot in a folder does not count, and in Windows style a drive colon also ends
// the folder part.
void TestPaths::fileNames_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("baseName");

    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    QTest::newRow("win program") << w << "C:\\tools\\Tolvane.exe"
                                 << "Tolvane.exe"
                                 << "Tolvane";
    QTest::newRow("win renamed") << w << "D:\\x\\Other.exe"
                                 << "Other.exe"
                                 << "Other";
    QTest::newRow("win dot only in folder") << w << "C:\\a.b\\Tolvane"
                                            << "Tolvane"
                                            << "Tolvane";
    QTest::newRow("win after drive colon") << w << "C:Tolvane.exe"
                                           << "Tolvane.exe"
                                           << "Tolvane";
    QTest::newRow("posix program") << p << "/opt/k/Tolvane"
                                   << "Tolvane"
                                   << "Tolvane";
    QTest::newRow("posix renamed") << p << "/opt/k/Other"
                                   << "Other"
                                   << "Other";
    QTest::newRow("posix dot only in folder") << p << "/opt/k.d/Tolvane"
                                              << "Tolvane"
                                              << "Tolvane";
    QTest::newRow("posix several dots") << p << "/x/name.tar.gz"
                                        << "name.tar.gz"
                                        << "name.tar";
    QTest::newRow("posix japanese") << p << QString::fromUtf8("/動画/変換.bin") << QString::fromUtf8("変換.bin")
                                    << QString::fromUtf8("変換");
}

void TestPaths::fileNames()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(QString, baseName);
    QCOMPARE(Platform::extractFileName(path, style), name);
    QCOMPARE(Platform::extractFileBaseName(path, style), baseName);
}

// One separator is removed per call, so "/media/x//" gives "/media/x/". The Posix root stays "/",
// the Windows drive root "D:\\" drops to "D:", and a slash is not stripped in Windows style.
void TestPaths::trailingSeparator_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const auto w = PathStyle::Windows;
    const auto p = PathStyle::Posix;
    QTest::newRow("win folder") << w << "D:\\Video\\"
                                << "D:\\Video";
    QTest::newRow("win drive root") << w << "D:\\"
                                    << "D:";
    QTest::newRow("win none") << w << "D:\\Video"
                              << "D:\\Video";
    QTest::newRow("win slash is not its separator") << w << "D:\\Video/"
                                                    << "D:\\Video/";
    QTest::newRow("posix folder") << p << "/media/x/"
                                  << "/media/x";
    QTest::newRow("posix root stays") << p << "/"
                                      << "/";
    QTest::newRow("posix none") << p << "/media/x"
                                << "/media/x";
    QTest::newRow("posix one at a time") << p << "/media/x//"
                                         << "/media/x/";
    QTest::newRow("empty") << p << ""
                           << "";
}

void TestPaths::trailingSeparator()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Platform::excludeTrailingSeparator(path, style), expected);
}

// A separator is added only where the folder does not already end in one, and a bare drive gets
// one too, so "C:" joins to "C:\\profile.txt".
void TestPaths::join_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("win folder") << PathStyle::Windows << "C:\\k"
                                << "C:\\k\\profile.txt";
    QTest::newRow("win root") << PathStyle::Windows << "C:\\"
                              << "C:\\profile.txt";
    QTest::newRow("win drive") << PathStyle::Windows << "C:"
                               << "C:\\profile.txt";
    QTest::newRow("posix folder") << PathStyle::Posix << "/opt/k"
                                  << "/opt/k/profile.txt";
    QTest::newRow("posix root") << PathStyle::Posix << "/"
                                << "/profile.txt";
}

void TestPaths::join()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(Platform::joinPath(folder, QStringLiteral("profile.txt"), style), expected);
}

void TestPaths::absolutePaths_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const PathStyle w = PathStyle::Windows;
    const PathStyle p = PathStyle::Posix;
    // The current folder is C:\work\clips or /work/clips.
    QTest::newRow("win absolute") << w << "D:\\Video\\a.avi"
                                  << "D:\\Video\\a.avi";
    QTest::newRow("win relative file") << w << "a.avi"
                                       << "C:\\work\\clips\\a.avi";
    QTest::newRow("win dot") << w << ".\\a.avi"
                             << "C:\\work\\clips\\a.avi";
    QTest::newRow("win dot dot") << w << "..\\other\\a.avi"
                                 << "C:\\work\\other\\a.avi";
    QTest::newRow("win trailing separator stays") << w << "sub\\..\\x\\"
                                                  << "C:\\work\\clips\\x\\";
    // Four steps up from C:\work\clips pass the root after two; the extra ".." parts are dropped,
    // giving C:\a.avi.
    QTest::newRow("win no climbing above the root") << w << "..\\..\\..\\..\\a.avi"
                                                    << "C:\\a.avi";
    QTest::newRow("win from the drive's root") << w << "\\x\\a.avi"
                                               << "C:\\x\\a.avi";
    // A lower-case letter naming the current drive takes the current folder, and the drive letter
    // comes out upper case.
    QTest::newRow("win same drive, its current folder") << w << "c:a.avi"
                                                        << "C:\\work\\clips\\a.avi";
    // Another drive's current folder is not known, so the name is taken from that drive's root.
    QTest::newRow("win another drive") << w << "D:a.avi"
                                       << "D:\\a.avi";
    // The server and share form the root of the path, so ".." never climbs above \\srv\films.
    QTest::newRow("win share") << w << "\\\\srv\\films\\..\\..\\a.avi"
                               << "\\\\srv\\films\\a.avi";
    QTest::newRow("win slash is a name character") << w << "a/b"
                                                   << "C:\\work\\clips\\a/b";
    QTest::newRow("posix absolute") << p << "/home/u/clips"
                                    << "/home/u/clips";
    QTest::newRow("posix relative file") << p << "a.avi"
                                         << "/work/clips/a.avi";
    // A trailing separator on a relative folder is kept after it is made absolute.
    QTest::newRow("posix relative folder") << p << "top/"
                                           << "/work/clips/top/";
    QTest::newRow("posix dot") << p << "./a.avi"
                               << "/work/clips/a.avi";
    QTest::newRow("posix dot dot") << p << "../other/a.avi"
                                   << "/work/other/a.avi";
    QTest::newRow("posix dot parts inside") << p << "/home/u/./x/../clips"
                                            << "/home/u/clips";
    // A lone "." is the current folder itself, with no separator added.
    QTest::newRow("posix the current folder") << p << "."
                                              << "/work/clips";
    QTest::newRow("posix the folder above") << p << ".."
                                            << "/work";
    QTest::newRow("posix doubled separators") << p << "top//x.mp4"
                                              << "/work/clips/top/x.mp4";
    QTest::newRow("posix no climbing above the root") << p << "/../../x"
                                                      << "/x";
    QTest::newRow("posix root") << p << "/"
                                << "/";
    // Doubled leading slashes and a trailing "." still collapse to "/".
    QTest::newRow("posix root spelt another way") << p << "//."
                                                  << "/";
    QTest::newRow("posix backslash and colon are name characters") << p << "a\\b:c"
                                                                   << "/work/clips/a\\b:c";
    // A name starting with dashes is an ordinary relative name and is joined like any other.
    QTest::newRow("posix a name that looks like an option") << p << "--help"
                                                            << "/work/clips/--help";
    // Lone low surrogates in a name are carried through unchanged while "x/.." is stepped back.
    QTest::newRow("posix bytes of any name") << p << "x/../" + QString(QChar(0xDC93)) + QChar(0xDCAE)
                                             << "/work/clips/" + QString(QChar(0xDC93)) + QChar(0xDCAE);
    // An empty path stays empty rather than becoming the current folder.
    QTest::newRow("empty") << p << ""
                           << "";
}

// Only a leading "~" standing alone or followed by a slash is replaced. "~bob", "~x" and a tilde
// later in the path stay as typed, and with no home known the path is left alone. With "/" as
// home, "~/x" gives "/x", not "//x".
void TestPaths::homeFolderExpansion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the home folder alone") << "~"
                                           << "/home/u"
                                           << "/home/u";
    QTest::newRow("beneath it") << "~/kv-out"
                                << "/home/u"
                                << "/home/u/kv-out";
    QTest::newRow("beneath it, typed with a separator") << "~/kv-out/"
                                                        << "/home/u"
                                                        << "/home/u/kv-out/";
    QTest::newRow("just the separator") << "~/"
                                        << "/home/u"
                                        << "/home/u/";
    QTest::newRow("home is the root") << "~/x"
                                      << "/"
                                      << "/x";
    QTest::newRow("another user's home is a name") << "~bob/x"
                                                   << "/home/u"
                                                   << "~bob/x";
    QTest::newRow("a tilde further on is a name") << "out/~/x"
                                                  << "/home/u"
                                                  << "out/~/x";
    QTest::newRow("a name that starts with a tilde") << "~x"
                                                     << "/home/u"
                                                     << "~x";
    QTest::newRow("no home known") << "~/x"
                                   << ""
                                   << "~/x";
    QTest::newRow("an absolute path") << "/srv/v"
                                      << "/home/u"
                                      << "/srv/v";
}

void TestPaths::homeFolderExpansion()
{
    QFETCH(QString, path);
    QFETCH(QString, home);
    QFETCH(QString, expected);
    QCOMPARE(Platform::expandHomeFolder(path, home), expected);
}

void TestPaths::absolutePaths()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    // The same current folder the rows were written against, in the row's own style.
    const QString current =
        style == PathStyle::Windows ? QStringLiteral("C:\\work\\clips") : QStringLiteral("/work/clips");
    QCOMPARE(Platform::absolutePathIn(path, current, style), expected);
    // No link is on the way (the folders do not exist): the file-system rule agrees with the text.
    if (style == PathStyle::Posix)
        QCOMPARE(Platform::resolvedAbsolutePath(path, current), expected);
}

// Without a folder given, the process's current folder is used, the same one QDir reports, and
// "x/.." is still stepped back.
void TestPaths::absoluteAgainstTheCurrentFolder()
{
    QCOMPARE(Platform::currentFolder(), QDir::currentPath());
    QCOMPARE(Platform::absolutePath(QStringLiteral("x/../a.avi")), QDir::currentPath() + QStringLiteral("/a.avi"));
}

namespace {

// Where the kernel takes a path, or nothing when it names nothing.
std::optional<QByteArray> kernelPath(const QByteArray& path)
{
    // realpath with a null buffer allocates the result, which must be released with free. It fails
    // when any part of the path does not exist, which gives nullopt here.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QByteArray result(resolved);
    std::free(resolved);
    return result;
}

} // namespace

void TestPaths::resolvedPaths_data()
{
    // The current folder and the path are bytes below the tree; in the path and the result
    // "<root>" stands for the tree as written and "<real>" for it as the kernel resolves it.
    // "work" holds links into "other" and a decoy x.mp4 beside them; "bare" has no decoy.
    QTest::addColumn<QByteArray>("current");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("expected");
    const QByteArray work("work");
    // lnk leads to other/inner, so "lnk/.." is other and not work; the decoy work/x.mp4 must not
    // be picked, and the result lies in the resolved tree because that step was taken by the
    // kernel.
    QTest::newRow("a link then dot dot, a decoy beside the link")
        << work << QByteArray("lnk/../x.mp4") << QByteArray("<real>/other/x.mp4");
    QTest::newRow("a link then dot dot, nothing beside the link")
        << QByteArray("bare") << QByteArray("lnk/../x.mp4") << QByteArray("<real>/other/x.mp4");
    // With no ".." after it, a link stays in the text, so the result names the link rather than
    // where it leads.
    QTest::newRow("a link followed by a name stays")
        << work << QByteArray("lnk/y.mp4") << QByteArray("<root>/work/lnk/y.mp4");
    QTest::newRow("a link to a file as the last name stays")
        << work << QByteArray("clip.mp4") << QByteArray("<root>/work/clip.mp4");
    QTest::newRow("dot dot out of a real folder keeps a link to a file")
        << work << QByteArray("sub/../clip.mp4") << QByteArray("<root>/work/clip.mp4");
    // deep is a real folder inside where lnk leads, so "deep/.." returns to lnk itself and the
    // link stays in the text.
    QTest::newRow("dot dot out of a real folder keeps a link before it")
        << work << QByteArray("lnk/deep/../y.mp4") << QByteArray("<root>/work/lnk/y.mp4");
    // lnk2 leads to lnk, which leads on to other/inner, so ".." follows both links.
    QTest::newRow("a link to a link") << work << QByteArray("lnk2/../x.mp4") << QByteArray("<real>/other/x.mp4");
    QTest::newRow("back down from where a link leads")
        << work << QByteArray("lnk/../inner/y.mp4") << QByteArray("<real>/other/inner/y.mp4");
    QTest::newRow("on up from where a link leads")
        << work << QByteArray("lnk/../../work/x.mp4") << QByteArray("<real>/work/x.mp4");
    QTest::newRow("dot parts and doubled separators tidied")
        << work << QByteArray("a/./b//c") << QByteArray("<root>/work/a/b/c");
    QTest::newRow("dot dot past the root") << work << QByteArray("/../../x") << QByteArray("/x");
    QTest::newRow("dot dot past the root, relative")
        << work << QByteArray("../../../../../../../../../../../../x") << QByteArray("/x");
    // missing does not exist, so there is nothing to follow and "missing/.." is simply dropped
    // from the text.
    QTest::newRow("a missing folder is stepped back in the text")
        << work << QByteArray("missing/../x.mp4") << QByteArray("<root>/work/x.mp4");
    // As making the folders would: "new" would be a real folder inside where the link leads.
    QTest::newRow("a missing folder under a link")
        << work << QByteArray("lnk/new/../../x.mp4") << QByteArray("<real>/other/x.mp4");
    // gone leads to a name that does not exist, so it is stepped back in the text like a missing
    // folder.
    QTest::newRow("a link that leads nowhere")
        << work << QByteArray("gone/../x.mp4") << QByteArray("<root>/work/x.mp4");
    QTest::newRow("names that are not UTF-8, the link's and its target's")
        << work << QByteArray("\x93\xae/../x.mp4") << QByteArray("<real>/other/\x89\xe6/x.mp4");
    QTest::newRow("absolute with a link and dot dot")
        << work << QByteArray("<root>/work/lnk/../x.mp4") << QByteArray("<real>/other/x.mp4");
    QTest::newRow("the current folder through a link")
        << QByteArray("work/lnk") << QByteArray("../x.mp4") << QByteArray("<real>/other/x.mp4");
    // The trailing separator is kept even when ".." has moved the result into the resolved tree.
    QTest::newRow("a trailing separator stays after dot dot")
        << work << QByteArray("lnk/../") << QByteArray("<real>/other/");
    QTest::newRow("a trailing separator stays after a link")
        << work << QByteArray("lnk/") << QByteArray("<root>/work/lnk/");
    QTest::newRow("the root") << work << QByteArray("/") << QByteArray("/");
    // An empty path stays empty, with no current folder joined to it.
    QTest::newRow("empty") << work << QByteArray() << QByteArray();
}

void TestPaths::resolvedPaths()
{
    QFETCH(QByteArray, current);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, expected);
    TempTree tree({"other/inner/deep/", "other/inner/y.mp4", "other/x.mp4", "work/x.mp4", "work/sub/", "bare/"});
    QVERIFY(tree.makeRaw("other/\x89\xe6/inner/"));
    QVERIFY(tree.makeRaw("other/\x89\xe6/x.mp4"));
    const QByteArray root = Platform::encodeFileName(tree.root()).value();
    // Each pair is the link text, relative to the link's folder, and the link's name under the
    // root. lnk2 leads through lnk, gone leads nowhere, and the last pair has non-UTF-8 names on
    // both sides.
    for (const auto& [target, name] : {std::pair<const char*, const char*>{"../other/inner", "work/lnk"},
                                       {"../other/inner", "bare/lnk"},
                                       {"lnk", "work/lnk2"},
                                       {"../other/x.mp4", "work/clip.mp4"},
                                       {"nowhere", "work/gone"},
                                       {"../other/\x89\xe6/inner", "work/\x93\xae"}})
        QVERIFY(::symlink(target, (root + '/' + name).constData()) == 0);
    // Results the kernel resolved start from realpath of the root, which can differ from the root
    // as written when the root itself lies below a link.
    const QByteArray real = kernelPath(root).value();
    path.replace("<root>", root);
    // Both placeholders are filled with the actual tree, so the rows do not depend on where the
    // temporary tree was made.
    expected.replace("<root>", root).replace("<real>", real);
    const QByteArray folder = root + '/' + current;

    const QString result =
        Platform::resolvedAbsolutePath(Platform::decodeFileName(path), Platform::decodeFileName(folder));
    // Compared as bytes, so a wrong decoding of the non-UTF-8 names fails here even if the text
    // looked alike.
    QCOMPARE(Platform::encodeFileName(result).value(), expected);
    // Where the path names something, the result names the same.
    const QByteArray given = path.startsWith('/') ? path : folder + '/' + path;
    if (const auto meant = kernelPath(given); meant && !path.isEmpty())
        QCOMPARE(kernelPath(expected), meant);
}

void TestPaths::resolvedWithoutACurrentFolder()
{
    // The current folder removed under the program: a relative path must not be taken from the root.
    QCOMPARE(Platform::resolvedAbsolutePath(QStringLiteral("a/../x.mp4"), QString()), QStringLiteral("x.mp4"));
    // An absolute path needs no current folder and is tidied as usual, while the relative path
    // above stays relative once "a/.." is dropped.
    QCOMPARE(Platform::resolvedAbsolutePath(QStringLiteral("/srv/../x.mp4"), QString()), QStringLiteral("/x.mp4"));
}

// applicationFilePath must give an absolute path with links resolved, the same file Qt reports for
// the running test binary after canonicalFilePath.
void TestPaths::runningProgramFile()
{
    const QString file = Platform::applicationFilePath();
    QVERIFY(QFileInfo(file).isAbsolute());
    QCOMPARE(file, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
