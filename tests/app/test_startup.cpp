#include "fade_button.h"
#include "fake_encoder.h"
#include "file_bytes.h"
#include "main_form.h"
#include "main_window.h"
#include "program_folder.h"
#include "recorders.h"
#include "run_log.h"
#include "startup.h"
#include "test_main.h"
#include "user_folders.h"

#include <QDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/types.h>

namespace {

// The program's main window, while it exists.
TMainForm1* mainWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (auto* form = qobject_cast<TMainForm1*>(window))
            return form;
    }
    return nullptr;
}

bool processGone(qint64 id)
{
    return ::kill(pid_t(id), 0) == -1 && errno == ESRCH;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void runsUntilTheMainWindowCloses();
    void unreadablePresetFileEndsTheProgram_data();
    void unreadablePresetFileEndsTheProgram();
    void closeSignal_data();
    void closeSignal();
};

void TestStartup::runsUntilTheMainWindowCloses()
{
    ProgramFolder folder;
    folder.writeProfile();
    ModalBoxRecorder boxes;
    bool shownAndActivated = false;
    QImage icon;
    QTimer::singleShot(0, [&] {
        QTRY_VERIFY(mainWindow() && mainWindow()->Tag() == 1);
        shownAndActivated = mainWindow()->isVisible() && mainWindow()->isActiveWindow();
        icon = mainWindow()->windowIcon().pixmap(32, 32).toImage();
        mainWindow()->close();
    });

    QCOMPARE(runKavetta(folder.programFile()), 0);
    QVERIFY(shownAndActivated);
    // The window carries the program's icon (drawn from the built-in picture: its khaki face).
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixelColor(16, 4), QColor(192, 192, 131));
    QCOMPARE(mainWindow(), nullptr);
    QVERIFY(boxes.boxes().isEmpty());
}

void TestStartup::unreadablePresetFileEndsTheProgram_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("missing") << false;
    QTest::newRow("a folder named profile.txt") << true;
}

void TestStartup::unreadablePresetFileEndsTheProgram()
{
    QFETCH(bool, folderInItsPlace);
    ProgramFolder folder;
    if (folderInItsPlace)
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("profile.txt")));
    ModalBoxRecorder boxes;

    QCOMPARE(runKavetta(folder.programFile()), 0);

    const QString path = folder.filePath(QStringLiteral("profile.txt"));
    QCOMPARE(boxes.texts(), QStringList{QString::fromUtf8("ファイル %1 は開けません.").arg(path)});
    QCOMPARE(boxes.boxes().first().kind, Framework::ModalBox::Kind::Error);
    QCOMPARE(mainWindow(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY(!window->isVisible());
}

void TestStartup::closeSignal_data()
{
    QTest::addColumn<bool>("duringRun");
    QTest::newRow("idle") << false;
    QTest::newRow("during a run") << true;
}

void TestStartup::closeSignal()
{
    // SIGTERM (logout, shutdown, kill) closes the program as its "×" does, whatever it is doing.
    QFETCH(bool, duringRun);
    ProgramFolder program{ProgramFolder::WithProfile{}};
    FakeEncoder encoder(program.path());
    QTemporaryDir save;
    QTemporaryDir inputs;
    const QString clip = inputs.filePath(QStringLiteral("a.avi"));
    writeFile(clip);
    // The encoder writes part of its output, then holds until the test lets it go.
    const QString hold = inputs.filePath(QStringLiteral("hold"));
    ScopedVariable holdVariable("KFAKE_HOLD", QFile::encodeName(hold));
    ScopedVariable bytesVariable("KFAKE_BYTES", QByteArray("5000"));
    ModalBoxRecorder boxes;
    BeepCounter beeps;

    qint64 heldEncoder = 0;
    QString failure;
    const auto watch = [&](TMainForm1& form) {
        readyToRun(form, program, save.path());
        form.setCommandLine({program.programFile(), clip});
        // A timer does not fire again while its own slot runs, so the run is watched by a second
        // one, which ticks within the run's waits.
        auto* starter = new QTimer(&form);
        auto* watcher = new QTimer(&form);
        QObject::connect(watcher, &QTimer::timeout, &form, [&, watcher] {
            const qint64 id = readBack(hold + QStringLiteral(".started")).trimmed().toLongLong();
            const TConversionRun* run = currentRun(form);
            if (id == 0 || !run || run->State().EncoderProcess != id)
                return;
            heldEncoder = id;
            watcher->stop();
            ::raise(SIGTERM);
        });
        // Acts once the first activation has brought in settings and command line.
        QObject::connect(starter, &QTimer::timeout, &form, [&, starter, watcher] {
            if (form.Tag() != 1)
                return;
            starter->stop();
            if (!duringRun) {
                ::raise(SIGTERM);
                return;
            }
            auto* start = form.findChild<TPCVFadeButton*>(QStringLiteral("Button10"));
            if (!start->isEnabled()) {
                failure = QStringLiteral("the start button is disabled");
                form.close();
                return;
            }
            watcher->start(5);
            // Returns once the run has ended.
            QTest::mouseClick(start, Qt::LeftButton);
            if (heldEncoder == 0)
                failure = QStringLiteral("the run ended before its encoder held");
            else if (form.isVisible())
                failure = QStringLiteral("the window stayed open after the stopped run");
            if (!failure.isEmpty())
                form.close();
        });
        starter->start(5);
    };

    QCOMPARE(runKavetta(program.programFile(), {program.programFile(), clip}, watch), 0);

    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(mainWindow(), nullptr);
    QVERIFY(boxes.texts().isEmpty());
    // The settings were written beside the program, the save folder with them.
    const QByteArray settings = readBack(program.filePath(QStringLiteral("Tolvane.ini")));
    QVERIFY2(settings.contains("\nC11=" + QFile::encodeName(save.path()) + '\n'), settings.constData());
    if (!duringRun)
        return;

    QVERIFY(heldEncoder != 0);
    QTRY_VERIFY(processGone(heldEncoder));
    const QStringList left = QDir(save.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    const QList<FakeEncoder::Start> starts = encoder.encoderStarts();
    QCOMPARE(starts.size(), 1);
    QVERIFY(!starts.first().workingDirectory.isEmpty());
    QVERIFY2(!QFileInfo::exists(starts.first().workingDirectory), qPrintable(starts.first().workingDirectory));
    const QString log = QString::fromUtf8(readBack(RunLog().path()));
    QVERIFY2(log.contains(QString::fromUtf8("シグナル 15 を受けて実行を止めました")), qPrintable(log));
}

KAVETTA_TEST_MAIN(TestStartup)
#include "test_startup.moc"
