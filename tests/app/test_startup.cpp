#include "main_form.h"
#include "program_folder.h"
#include "recorders.h"
#include "startup.h"
#include "test_main.h"

#include <QDir>
#include <QtTest>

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

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void runsUntilTheMainWindowCloses();
    void unreadablePresetFileEndsTheProgram_data();
    void unreadablePresetFileEndsTheProgram();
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

KAVETTA_TEST_MAIN(TestStartup)
#include "test_startup.moc"
