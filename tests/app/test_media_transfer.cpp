// Converting straight onto a medium: which drive counts, what the user sees without one, and a
// real run into the medium's VIDEO folder.
#include "browse_edit.h"
#include "command_lines.h"
#include "conversion_run.h"
#include "drives.h"
#include "fade_button.h"
#include "main_form.h"
#include "main_window.h"
#include "media.h"
#include "program_folder.h"
#include "recorders.h"
#include "standard_controls.h"
#include "temp_tree.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QtTest>

#include <sys/mount.h>

namespace {

const char* const kNoMedium = "外部メディアがPCに差し込まれていないか,外部メディア内にVIDEOフォルダが存在しません。\n"
                              "ご確認の上,もう一度実行して下さい。";

// The main window over a drive list the test makes: each drive a folder in a temporary folder.
struct Fixture
{
    Fixture()
    {
        form = std::make_unique<TMainForm1>(program.programFile());
        readyToRun(*form, program, QStringLiteral("/home/u/out"));
        Platform::setDriveSource([this] { return drives; });
    }
    ~Fixture() { Platform::setDriveSource({}); }

    QString drive(const QString& name, const QStringList& folders = {}, const QStringList& files = {})
    {
        const QString root = media.path(name);
        media.make(name + QLatin1Char('/'));
        for (const QString& folder : folders)
            media.make(name + QLatin1Char('/') + folder + QLatin1Char('/'));
        for (const QString& file : files)
            media.make(name + QLatin1Char('/') + file, QByteArray());
        drives.append({root, name});
        return root;
    }
    TLMDBrowseEdit* saveFolder() { return form->findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03")); }
    // The button as listed rows leave it; with no rows the run that follows does nothing.
    void press()
    {
        auto* button = form->findChild<TPCVFadeButton*>(QStringLiteral("Button11"));
        button->setEnabled(true);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    ProgramFolder program{ProgramFolder::WithProfile{}};
    TempTree media;
    QList<Platform::Drive> drives;
    std::unique_ptr<TMainForm1> form;
    ModalBoxRecorder boxes;
    BeepCounter beeps;
};

} // namespace

class TestMediaTransfer : public QObject
{
    Q_OBJECT
private slots:
    void whichDriveCounts_data();
    void whichDriveCounts();
    void convertsOntoTheMedium();
    void mediumMountedWhileRunning();
};

void TestMediaTransfer::whichDriveCounts_data()
{
    // Each drive: its VIDEO folder ("V"), VIDEO deeper down ("deep"), a file named VIDEO ("file"),
    // a root that is gone ("gone"), or nothing ("-").
    QTest::addColumn<QStringList>("drives");
    QTest::addColumn<int>("chosen"); // the drive whose VIDEO becomes the save folder, or -1

    QTest::newRow("the last of several") << QStringList{"V", "-", "V", "-"} << 2;
    QTest::newRow("one only") << QStringList{"-", "V"} << 1;
    QTest::newRow("below the top level does not count") << QStringList{"deep", "V", "deep"} << 1;
    QTest::newRow("a file named VIDEO does not count") << QStringList{"V", "file"} << 0;
    QTest::newRow("a drive that cannot be examined is skipped") << QStringList{"V", "gone"} << 0;
    QTest::newRow("none") << QStringList{"deep", "file", "-", "gone"} << -1;
    QTest::newRow("no drives at all") << QStringList{} << -1;
}

void TestMediaTransfer::whichDriveCounts()
{
    QFETCH(QStringList, drives);
    QFETCH(int, chosen);
    Fixture f;
    QStringList roots;
    for (int i = 0; i < drives.size(); ++i) {
        const QString name = QStringLiteral("drive%1").arg(i);
        const QString kind = drives.at(i);
        if (kind == QLatin1String("V"))
            roots << f.drive(name, {QStringLiteral("VIDEO")});
        else if (kind == QLatin1String("deep"))
            roots << f.drive(name, {QStringLiteral("PSP/VIDEO")});
        else if (kind == QLatin1String("file"))
            roots << f.drive(name, {}, {QStringLiteral("VIDEO")});
        else if (kind == QLatin1String("gone")) {
            roots << f.media.path(name);
            f.drives.append({roots.last(), name});
        } else
            roots << f.drive(name);
    }
    f.press();
    if (chosen < 0) {
        QCOMPARE(f.boxes.texts(), QStringList{QString::fromUtf8(kNoMedium)});
        QCOMPARE(f.beeps.count(), 1);
        QCOMPARE(f.saveFolder()->Text(), QStringLiteral("/home/u/out"));
        return;
    }
    // The list is empty, so the run that follows does nothing; the save folder stays on the medium.
    QVERIFY(f.boxes.texts().isEmpty());
    QCOMPARE(f.saveFolder()->Text(), roots.at(chosen) + QStringLiteral("/VIDEO"));
}

void TestMediaTransfer::convertsOntoTheMedium()
{
    Fixture f;
    QTemporaryDir clips;
    const QString clip = clips.filePath(QStringLiteral("trip.avi"));
    const QString failure = makeTestClip(clip, 2);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    f.drive(QStringLiteral("card"), {QStringLiteral("VIDEO")});
    const QString video = f.media.path(QStringLiteral("card/VIDEO"));
    f.form->DropFiles({clip});
    f.form->show();
    f.press();
    // The press starts the run and returns; the run ends from the event loop.
    TConversionRun* run = currentRun(*f.form);
    QVERIFY(run);
    QSignalSpy finished(run, &TConversionRun::finished);
    QVERIFY(finished.wait(120000));
    QTRY_VERIFY(!currentRun(*f.form));
    QVERIFY(f.form->isEnabled());
    QCOMPARE(f.saveFolder()->Text(), video);
    const ProbedMedia probed = probeMedia(video + QStringLiteral("/trip.mp4"));
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(probed.size(), QStringLiteral("960x720"));
    QVERIFY(f.boxes.texts().isEmpty());
}

void TestMediaTransfer::mediumMountedWhileRunning()
{
    Fixture f;
    Platform::setDriveSource({}); // the system's own mount table
    QTemporaryDir mountPoint;
    f.press();
    QCOMPARE(f.boxes.texts(), QStringList{QString::fromUtf8(kNoMedium)});
    if (::mount("kavetta-card", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("mounting a file system is not permitted here");
    QDir(mountPoint.path()).mkdir(QStringLiteral("VIDEO"));
    f.boxes.clear();
    f.press();
    ::umount(QFile::encodeName(mountPoint.path()).constData());
    QVERIFY(f.boxes.texts().isEmpty());
    QCOMPARE(f.saveFolder()->Text(), mountPoint.path() + QStringLiteral("/VIDEO"));
}

KAVETTA_TEST_MAIN(TestMediaTransfer)
#include "test_media_transfer.moc"
