// The program started as a shell starts it: every argument after the program is a path,
// whatever it looks like, with the exact bytes it was given, listed as an absolute path naming
// what the shell would (".." after a link steps up from where the link leads); only
// "--help", "-h" and "--version" alone (with no file of that name) print a text instead, without
// a display.
#include "file_names.h"
#include "media.h"
#include "program_folder.h"
#include "temp_tree.h"
#include "text_file.h"

#include <QFile>
#include <QtTest>

#include <cstdlib>
#include <unistd.h>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void argumentsArePaths_data();
    void argumentsArePaths();

private:
    TempTree m_program;
    TempTree m_work;
};

void TestCommandLine::initTestCase()
{
    // A program folder of its own, so the built program folder is left as it is.
    const QString program = m_program.path(QStringLiteral("Tolvane"));
    QVERIFY(QFile::copy(QStringLiteral(KAVETTA_PROBE), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(m_program.make(QStringLiteral("profile.txt"), ProgramFolder::defaultProfile()));
    // Qt's own option names and the program's as the names of files.
    for (const char* name : {"a.avi", "-reverse", "-display", "-platform", "-style", "--", "--help", "top/x.mp4"})
        QVERIFY(m_work.make(QString::fromLatin1(name)));
    QVERIFY(m_work.makeRaw("\x93\xae\x89\xe6.avi"));
    // "lnk/../x2.avi" is other/x2.avi to a shell, not the decoy beside the link.
    QVERIFY(m_work.make(QStringLiteral("other/inner/")));
    QVERIFY(m_work.make(QStringLiteral("other/x2.avi")));
    QVERIFY(m_work.make(QStringLiteral("x2.avi"), "decoy"));
    QVERIFY(::symlink("other/inner",
                      Platform::encodeFileName(m_work.path(QStringLiteral("lnk"))).value().constData()) == 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestCommandLine::argumentsArePaths_data()
{
    // "<work>" stands for the folder that holds the files; the program starts in it or in the
    // folder "top" below it. A text expected names its first line (and then no rows are listed);
    // "<program>" stands for the program's folder.
    QTest::addColumn<QString>("program");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QList<QByteArray>>("rows");
    QTest::addColumn<QByteArray>("text");
    using Bytes = QList<QByteArray>;
    const QString probe = QStringLiteral("probe");
    const QByteArray none;
    QTest::newRow("relative file") << probe << Bytes{"a.avi"} << none << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("relative folder") << probe << Bytes{"top"} << none << Bytes{"<work>/top/x.mp4"} << none;
    QTest::newRow("./x") << probe << Bytes{"./a.avi"} << none << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("../x") << probe << Bytes{"../a.avi"} << QByteArray("top") << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("absolute with dot parts")
        << probe << Bytes{"<work>/top/../a.avi"} << none << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("a file named --help") << probe << Bytes{"--help"} << none << Bytes{"<work>/--help"} << none;
    QTest::newRow("--help alone") << probe << Bytes{"--help"} << QByteArray("top") << Bytes{}
                                  << QByteArray("Usage: kavetta [FILE or FOLDER]...");
    QTest::newRow("-h alone") << probe << Bytes{"-h"} << QByteArray("top") << Bytes{}
                              << QByteArray("Usage: kavetta [FILE or FOLDER]...");
    QTest::newRow("--version alone") << probe << Bytes{"--version"} << QByteArray("top") << Bytes{}
                                     << QByteArray("Kavetta " KAVETTA_VERSION);
    QTest::newRow("the shipped program's version")
        << QStringLiteral(KAVETTA_PROGRAM) << Bytes{"--version"} << QByteArray("top") << Bytes{}
        << QByteArray("Kavetta " KAVETTA_VERSION);
    QTest::newRow("--version among paths")
        << probe << Bytes{"--version", "../a.avi"} << QByteArray("top") << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("Qt's mirroring option")
        << probe << Bytes{"-reverse", "a.avi"} << none << Bytes{"<work>/-reverse", "<work>/a.avi"} << none;
    QTest::newRow("Qt's display option") << probe << Bytes{"-display", "a.avi"} << none
                                         << Bytes{"<work>/-display", "<work>/a.avi"} << none;
    QTest::newRow("Qt's platform option")
        << probe << Bytes{"-platform", "xcb"} << none << Bytes{"<work>/-platform"} << none;
    QTest::newRow("Qt's style option") << probe << Bytes{"-style", "fusion"} << none << Bytes{"<work>/-style"} << none;
    QTest::newRow("end of options") << probe << Bytes{"--", "a.avi"} << none << Bytes{"<work>/--", "<work>/a.avi"}
                                    << none;
    QTest::newRow("a missing path") << probe << Bytes{"missing.avi", "a.avi"} << none << Bytes{"<work>/a.avi"} << none;
    QTest::newRow("separators after a folder and after a file")
        << probe << Bytes{"top/", "a.avi/", "missing/"} << none << Bytes{"<work>/top/x.mp4"} << none;
    QTest::newRow("a Shift-JIS name") << probe << Bytes{"\x93\xae\x89\xe6.avi"} << none
                                      << Bytes{"<work>/\x93\xae\x89\xe6.avi"} << none;
    QTest::newRow("dot dot after a link to a folder")
        << probe << Bytes{"lnk/../x2.avi"} << none << Bytes{"<real>/other/x2.avi"} << none;
    QTest::newRow("a folder named through a link and dot dot")
        << probe << Bytes{"lnk/.."} << none << Bytes{"<real>/other/inner", "<real>/other/x2.avi"} << none;
    QTest::newRow("the root spelt another way") << probe << Bytes{"/.", "//", "/./", "/.."} << none << Bytes{} << none;
    QTest::newRow("no arguments") << probe << Bytes{} << none << Bytes{} << none;
}

void TestCommandLine::argumentsArePaths()
{
    QFETCH(QString, program);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QByteArray, in);
    QFETCH(QList<QByteArray>, rows);
    QFETCH(QByteArray, text);
    const QByteArray work = Platform::encodeFileName(m_work.root()).value();
    const QByteArray programFolder = Platform::encodeFileName(m_program.root()).value();
    char* resolved = ::realpath(work.constData(), nullptr);
    QVERIFY(resolved);
    const QByteArray realWork(resolved); // the work folder as the kernel resolves it
    std::free(resolved);
    if (program == QLatin1String("probe"))
        program = m_program.path(QStringLiteral("Tolvane"));

    // The shell only records what the program wrote and how it ended. A text needs no display:
    // the program that prints one is started with none to be had.
    const QString noDisplay =
        text.isEmpty() ? QString() : QStringLiteral("unset QT_QPA_PLATFORM DISPLAY WAYLAND_DISPLAY; ");
    QStringList shell{QStringLiteral("-c"),
                      noDisplay +
                          QStringLiteral("out=$1; shift; \"$0\" \"$@\" >\"$out/out\"; echo $? >\"$out/status\""),
                      program, m_program.root()};
    for (QByteArray argument : arguments)
        shell << Platform::decodeFileName(argument.replace("<work>", work));
    const QString failure =
        runAsChild(QStringLiteral("/bin/sh"), shell, in.isEmpty() ? m_work.root() : m_work.rawPath(in));
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    QCOMPARE(Platform::readFileBytes(m_program.path(QStringLiteral("status"))), std::optional<QByteArray>("0\n"));
    const QByteArray out = Platform::readFileBytes(m_program.path(QStringLiteral("out"))).value_or("?");
    if (!text.isEmpty()) {
        QCOMPARE(out.left(out.indexOf('\n')), text);
        if (text.startsWith("Usage"))
            QVERIFY(out.contains("Presets:  " + programFolder + "/profile.txt\n"));
        return;
    }
    QList<QByteArray> listed = out.split('\0');
    QCOMPARE(listed.takeLast(), QByteArray()); // each row ends in a NUL
    QCOMPARE(listed.takeFirst(), QByteArray("ltr"));
    for (QByteArray& row : rows)
        row.replace("<work>", work).replace("<real>", realWork);
    QCOMPARE(listed, rows);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
