/*
 * Checks how Platform::findProgram finds the encoder: a copy in the given program folder wins over
 * the search path, search-path folders without it are passed over, and an empty string comes back
 * when neither has it.
 */
#include "process_probes.h"
#include "programs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPrograms : public QObject
{
    Q_OBJECT
private slots:
    void findsTheEncoderBesideTheProgramFirst();
};

void TestPrograms::findsTheEncoderBesideTheProgramFirst()
{
    QTemporaryDir programFolder;
    QTemporaryDir pathFolder;
    QTemporaryDir emptyFolder;
    const QString name = Platform::encoderProgramName();
    QCOMPARE(name, QStringLiteral("ffmpeg"));
    writeScript(pathFolder.filePath(name), "exit 0\n");

    const QByteArray savedPath = qgetenv("PATH");
    // The empty folder comes first, so the lookup must pass a folder that lacks the program. The
    // ':' is the Unix PATH separator.
    qputenv("PATH", QFile::encodeName(emptyFolder.path() + QLatin1Char(':') + pathFolder.path()));
    // The program folder is still empty here, so the answer can only come from PATH.
    QCOMPARE(Platform::findProgram(name, programFolder.path()), pathFolder.filePath(name));
    writeScript(programFolder.filePath(name), "exit 0\n");
    QCOMPARE(Platform::findProgram(name, programFolder.path()), programFolder.filePath(name));

    // Found nowhere: the run learns it from an empty answer.
    qputenv("PATH", QFile::encodeName(emptyFolder.path()));
    QCOMPARE(Platform::findProgram(name, emptyFolder.path()), QString());
    qputenv("PATH", savedPath);
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "test_programs.moc"
