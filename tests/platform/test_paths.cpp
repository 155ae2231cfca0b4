#include "paths.h"

#include <QCoreApplication>
#include <QtTest>

using Platform::PathStyle;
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
    void runningProgramFile();
};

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

void TestPaths::runningProgramFile()
{
    const QString file = Platform::applicationFilePath();
    QVERIFY(QFileInfo(file).isAbsolute());
    QCOMPARE(file, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
}

QTEST_GUILESS_MAIN(TestPaths)
#include "test_paths.moc"
