// The real program started as a shell starts it: every argument after the program is a path,
// whatever it looks like, with the exact bytes it was given.
#include "file_names.h"
#include "process.h"
#include "program_folder.h"
#include "temp_tree.h"
#include "text_file.h"

#include <QFile>
#include <QtTest>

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
    QVERIFY(QFile::copy(QStringLiteral(KAVETTA_PROGRAM), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(m_program.make(QStringLiteral("profile.txt"), ProgramFolder::defaultProfile()));
    // Qt's own option names as the names of files.
    for (const char* name : {"a.avi", "-reverse", "-display", "-platform", "-style", "--", "top/x.mp4"})
        QVERIFY(m_work.make(QString::fromLatin1(name)));
    QVERIFY(m_work.makeRaw("\x93\xae\x89\xe6.avi"));
    // Once it has taken its command line, the program writes its layout direction and its rows
    // out and ends.
    qputenv("KAVETTA_PRINT_ROWS_AND_QUIT", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestCommandLine::argumentsArePaths_data()
{
    // "<work>" stands for the folder the program is started in, which holds the files.
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QList<QByteArray>>("rows");
    using Bytes = QList<QByteArray>;
    QTest::newRow("Qt's mirroring option") << Bytes{"-reverse", "a.avi"} << Bytes{"-reverse", "a.avi"};
    QTest::newRow("Qt's display option") << Bytes{"-display", "a.avi"} << Bytes{"-display", "a.avi"};
    QTest::newRow("Qt's platform option") << Bytes{"-platform", "xcb"} << Bytes{"-platform"};
    QTest::newRow("Qt's style option") << Bytes{"-style", "fusion"} << Bytes{"-style"};
    QTest::newRow("end of options") << Bytes{"--", "a.avi"} << Bytes{"--", "a.avi"};
    QTest::newRow("a missing path") << Bytes{"missing.avi", "a.avi"} << Bytes{"a.avi"};
    QTest::newRow("separators after a folder and after a file")
        << Bytes{"top/", "a.avi/", "missing/"} << Bytes{"<work>/top/x.mp4"};
    QTest::newRow("a Shift-JIS name") << Bytes{"\x93\xae\x89\xe6.avi"} << Bytes{"\x93\xae\x89\xe6.avi"};
    QTest::newRow("the root spelt another way") << Bytes{"/.", "//", "/./"} << Bytes{};
    QTest::newRow("no arguments") << Bytes{} << Bytes{};
}

void TestCommandLine::argumentsArePaths()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QList<QByteArray>, rows);
    const QByteArray work = Platform::encodeFileName(m_work.root()).value();

    // The shell only records where the rows went and how the program ended.
    QStringList shell{QStringLiteral("-c"),
                      QStringLiteral("out=$1; shift; \"$0\" \"$@\" >\"$out/rows\"; echo $? >\"$out/status\""),
                      m_program.path(QStringLiteral("Tolvane")), m_program.root()};
    for (const QByteArray& argument : arguments)
        shell << Platform::decodeFileName(argument);
    auto process = Platform::startProcess(QStringLiteral("/bin/sh"), shell, m_work.root());
    QVERIFY(process.valid());
    const auto ended = Platform::waitForProcess(process, 60000);
    if (ended != Platform::WaitResult::Ended)
        Platform::terminateProcess(process);
    Platform::closeProcess(process);
    QCOMPARE(ended, Platform::WaitResult::Ended);

    QCOMPARE(Platform::readFileBytes(m_program.path(QStringLiteral("status"))), std::optional<QByteArray>("0\n"));
    QList<QByteArray> listed =
        Platform::readFileBytes(m_program.path(QStringLiteral("rows"))).value_or("?").split('\0');
    QCOMPARE(listed.takeLast(), QByteArray()); // each row ends in a NUL
    QCOMPARE(listed.takeFirst(), QByteArray("ltr"));
    for (QByteArray& row : rows)
        row.replace("<work>", work);
    QCOMPARE(listed, rows);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
