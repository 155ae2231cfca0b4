#include "fade_button.h"
#include "fake_encoder.h"
#include "file_bytes.h"
#include "main_form.h"
#include "main_window.h"
#include "process_watch.h"
#include "program_folder.h"
#include "recorders.h"
#include "run_log.h"
#include "startup.h"
#include "test_main.h"
#include "user_folders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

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

// The standard buttons of a message box, as Qt names them at this moment.
QStringList standardButtonTexts()
{
    const QList<QMessageBox::StandardButton> buttons{QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes,
                                                     QMessageBox::No};
    QMessageBox box(QMessageBox::NoIcon, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    QStringList texts;
    for (const QMessageBox::StandardButton button : buttons)
        texts << box.button(button)->text();
    return texts;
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
    void qtTextsAreJapaneseWhateverTheLocale();
    void missingQtTranslationSaysNothing_data();
    void missingQtTranslationSaysNothing();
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
        // The icon is read once the window has been painted.
        QTRY_VERIFY(!mainWindow()->windowIcon().isNull());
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
    // SIGTERM (logout, shutdown, kill) closes the program as its "×" does, whatever it is doing,
    // also with a box open that nobody will answer.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("savedAfter"); // what the save folder holds at the end
    QTest::newRow("idle") << "idle" << QStringList();
    QTest::newRow("during a run") << "encoding" << QStringList();
    // A run whose one file failed: its end message is open.
    QTest::newRow("end message open") << "end message" << QStringList();
    // A cancel came too late for the first file (it stays whole), and the second file is being
    // encoded while the box that says so is open.
    QTest::newRow("cancel failure open during a run") << "cancel failure" << QStringList({"a.mp4"});
    QTest::newRow("folder chooser open") << "folder chooser" << QStringList();
}

void TestStartup::closeSignal()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, savedAfter);
    const bool withBox = situation == QStringLiteral("end message") || situation == QStringLiteral("cancel failure") ||
                         situation == QStringLiteral("folder chooser");
    const bool runs = situation != QStringLiteral("idle") && situation != QStringLiteral("folder chooser");
    ProgramFolder program{ProgramFolder::WithProfile{}};
    FakeEncoder encoder(program.path());
    QTemporaryDir save;
    QTemporaryDir inputs;
    const QStringList clips{inputs.filePath(QStringLiteral("a.avi")), inputs.filePath(QStringLiteral("b.avi"))};
    for (const QString& clip : clips)
        writeFile(clip);
    // The encoder writes part of its output, then holds until the test lets it go; or it fails
    // at once and writes nothing.
    const QString hold = inputs.filePath(QStringLiteral("hold"));
    const bool fails = situation == QStringLiteral("end message");
    ScopedVariable holdVariable("KFAKE_HOLD", fails ? std::nullopt : std::optional(QFile::encodeName(hold)));
    ScopedVariable bytesVariable("KFAKE_BYTES", fails ? std::nullopt : std::optional(QByteArray("3000")));
    ScopedVariable exitVariable("KFAKE_EXIT", fails ? std::optional(QByteArray("1")) : std::nullopt);
    // Real boxes where one is to be open; recorded ones elsewhere, so none holds the test.
    std::optional<ModalBoxRecorder> boxes;
    if (!withBox)
        boxes.emplace();
    BeepCounter beeps;

    QList<qint64> heldEncoders;
    QString boxSeen;
    QString failure;
    QElapsedTimer sinceSignal;
    const auto heldNow = [&]() -> qint64 {
        const qint64 id = readBack(hold + QStringLiteral(".started")).trimmed().toLongLong();
        if (id == 0 || heldEncoders.contains(id))
            return 0;
        heldEncoders << id;
        return id;
    };
    const auto openBox = [&]() -> QString {
        const auto windows = QApplication::topLevelWidgets();
        for (QWidget* window : windows) {
            if (!window->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(window))
                return box->text();
            if (qobject_cast<QFileDialog*>(window))
                return QStringLiteral("(folder chooser)");
        }
        return QString();
    };
    const auto closeSignal = [&] {
        sinceSignal.start();
        ::raise(SIGTERM);
    };
    const auto watch = [&](TMainForm1& form) {
        readyToRun(form, program, save.path());
        form.setCommandLine(QStringList{program.programFile()} + clips);
        // A box runs a loop of its own inside the slot that opened it (the starter's click opens
        // the folder chooser): each step of the test acts from a timer of its own, and a timer
        // does not fire again while its own slot runs.
        auto* starter = new QTimer(&form);
        auto* watcher = new QTimer(&form);
        auto* deadline = new QTimer(&form);
        deadline->setSingleShot(true);
        QObject::connect(deadline, &QTimer::timeout, &form, [&] {
            failure = QStringLiteral("the program had not ended after 30 s");
            QCoreApplication::exit(1);
        });
        deadline->start(30000);
        QObject::connect(watcher, &QTimer::timeout, &form, [&, watcher, cancelClicked = false]() mutable {
            if (situation == QStringLiteral("encoding")) {
                if (heldNow() == 0)
                    return;
            } else if (situation == QStringLiteral("cancel failure") && !cancelClicked) {
                const qint64 id = heldNow();
                if (id == 0)
                    return;
                // The encoder finishes its work before the click reaches the window.
                if (!EncoderHold(inputs.path()).releaseAndBlockUntilEnded(id))
                    failure = QStringLiteral("the first encoder did not end");
                cancelClicked = true;
                QTest::mouseClick(progressWindow()->Button1, Qt::LeftButton);
                return;
            } else if (situation == QStringLiteral("cancel failure")) {
                // Signalled with the box open and the second file being encoded.
                heldNow();
                if (heldEncoders.size() < 2 || (boxSeen = openBox()).isEmpty())
                    return;
            } else {
                boxSeen = openBox();
                if (boxSeen.isEmpty())
                    return;
            }
            watcher->stop();
            closeSignal();
        });
        // Acts once the first activation has brought in settings and command line.
        QObject::connect(starter, &QTimer::timeout, &form, [&, starter, watcher] {
            if (form.Tag() != 1)
                return;
            starter->stop();
            if (situation == QStringLiteral("idle")) {
                closeSignal();
                return;
            }
            watcher->start(5);
            if (situation == QStringLiteral("folder chooser")) {
                // Returns once the chooser has closed.
                QTest::mouseClick(form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->browseButton(),
                                  Qt::LeftButton);
                return;
            }
            // Returns at once; the run goes on from the event loop.
            QTest::mouseClick(form.findChild<TPCVFadeButton*>(QStringLiteral("Button10")), Qt::LeftButton);
            if (!currentRun(form)) {
                failure = QStringLiteral("the start button started no run");
                form.close();
            }
        });
        starter->start(5);
    };

    QCOMPARE(runKavetta(program.programFile(), QStringList{program.programFile()} + clips, watch), 0);

    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(sinceSignal.isValid());
    QVERIFY2(sinceSignal.elapsed() < 5000, qPrintable(QString::number(sinceSignal.elapsed())));
    QCOMPARE(mainWindow(), nullptr);
    // No window, the box included, is left on the screen.
    for (QWidget* window : QApplication::topLevelWidgets())
        QVERIFY2(!window->isVisible(), window->metaObject()->className());
    if (boxes)
        QVERIFY(boxes->texts().isEmpty());
    if (situation == QStringLiteral("end message"))
        QVERIFY2(boxSeen.startsWith(QString::fromUtf8("変換できなかったファイルがあります。\na.avi: ")),
                 qPrintable(boxSeen));
    if (situation == QStringLiteral("cancel failure"))
        QCOMPARE(boxSeen, QString::fromUtf8("変換を中止できませんでした。"));
    if (situation == QStringLiteral("folder chooser"))
        QCOMPARE(boxSeen, QStringLiteral("(folder chooser)"));
    // The settings were written beside the program, the save folder with them.
    const QByteArray settings = readBack(program.filePath(QStringLiteral("Tolvane.ini")));
    QVERIFY2(settings.contains("\nC11=" + QFile::encodeName(save.path()) + '\n'), settings.constData());
    // No encoder left running, nothing of a stopped file left, the run's work folder gone.
    for (const qint64 id : std::as_const(heldEncoders))
        QTRY_VERIFY(processGone(id));
    const QStringList left = QDir(save.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, savedAfter);
    if (situation == QStringLiteral("cancel failure"))
        QCOMPARE(QFileInfo(save.filePath(QStringLiteral("a.mp4"))).size(), 3000); // whole
    const QList<FakeEncoder::Start> starts = encoder.encoderStarts();
    if (!runs) {
        QVERIFY(starts.isEmpty());
        return;
    }
    QCOMPARE(heldEncoders.size(), fails ? 0 : situation == QStringLiteral("encoding") ? 1 : 2);
    QCOMPARE(starts.size(), situation == QStringLiteral("encoding") ? 1 : 2);
    for (const FakeEncoder::Start& start : starts) {
        QVERIFY(!start.workingDirectory.isEmpty());
        QVERIFY2(!QFileInfo::exists(start.workingDirectory), qPrintable(start.workingDirectory));
    }
    // A run that the signal stopped says so in its log.
    const QString log = QString::fromUtf8(readBack(RunLog().path()));
    QCOMPARE(log.contains(QString::fromUtf8("シグナル 15 を受けて実行を止めました")), !fails);
}

void TestStartup::qtTextsAreJapaneseWhateverTheLocale()
{
    // An English locale, in the environment and as Qt's default: the translation must not follow it.
    ScopedVariable lang("LANG", QByteArray("C.UTF-8"));
    ScopedVariable all("LC_ALL", std::nullopt);
    ScopedVariable language("LANGUAGE", std::nullopt);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QStringList english{QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Yes"),
                              QStringLiteral("&No")};
    QCOMPARE(standardButtonTexts(), english);

    QTranslator* translator = loadQtTranslation(*QCoreApplication::instance());
    QLocale::setDefault(before);

    QVERIFY2(translator, "qtbase_ja.qm was not loaded from Qt's translations folder");
    QCOMPARE(translator->parent(), QCoreApplication::instance());
    // "OK" is "OK" in Japanese too.
    QCOMPARE(standardButtonTexts(), QStringList({QStringLiteral("OK"), QString::fromUtf8("キャンセル"),
                                                 QString::fromUtf8("はい(&Y)"), QString::fromUtf8("いいえ(&N)")}));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8("キャンセル"));
    // The texts are the translator's: without it they are English again (and later tests see Qt as it was).
    delete translator;
    QCOMPARE(standardButtonTexts(), english);
}

void TestStartup::missingQtTranslationSaysNothing_data()
{
    QTest::addColumn<QByteArray>("content"); // of the folder's "qtbase_ja.qm"; null: there is none
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("not a translation file") << QByteArray("<TS version=\"2.1\" language=\"ja\"></TS>\n");
    QTest::newRow("empty file") << QByteArray("");
}

void TestStartup::missingQtTranslationSaysNothing()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    if (!content.isNull())
        writeFile(folder.filePath(QStringLiteral("qtbase_ja.qm")), content);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    QCOMPARE(loadQtTranslation(*QCoreApplication::instance(), folder.path()), nullptr);

    QVERIFY(QCoreApplication::instance()->findChildren<QTranslator*>().isEmpty());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

KAVETTA_TEST_MAIN(TestStartup)
#include "test_startup.moc"
