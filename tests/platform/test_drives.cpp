/*
 * Tests the drive listing. The system list holds only ordinary file systems, sorted by root path
 * and including "/". A tmpfs mounted during a test shows up in mountedDrives and leaves it once
 * unmounted. A source set with setDriveSource replaces what mountedDrives returns until an empty
 * function is set again.
 */
#include "drives.h"

#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>

class TestDrives : public QObject
{
    Q_OBJECT
private slots:
    void systemListHoldsUserFileSystemsInOrder();
    void mediumMountedLaterIsListed();
    void replacedSource();
};

void TestDrives::systemListHoldsUserFileSystemsInOrder()
{
    const auto drives = Platform::systemDrives();
    QStringList roots;
    for (const Platform::Drive& drive : drives) {
        roots << drive.rootPath;
        // Each drive is checked by the type of the file system at its root, so no kernel pseudo
        // file system slips in under another path.
        const QByteArray type = QStorageInfo(drive.rootPath).fileSystemType();
        QVERIFY2(type != "proc" && type != "sysfs" && type != "devpts" && !type.startsWith("cgroup"),
                 qPrintable(drive.rootPath));
    }
    QVERIFY(roots.contains(QStringLiteral("/")));
    QStringList sorted = roots;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(roots, sorted);
    QVERIFY(!roots.contains(QStringLiteral("/proc")));
    QVERIFY(!roots.contains(QStringLiteral("/sys")));
}

void TestDrives::mediumMountedLaterIsListed()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mountPoint = dir.path();
    auto listed = [&] {
        const auto drives = Platform::mountedDrives();
        return std::any_of(drives.begin(), drives.end(),
                           [&](const Platform::Drive& drive) { return drive.rootPath == mountPoint; });
    };
    QVERIFY(!listed());
    // Mounting needs privileges, so an unprivileged run skips the test instead of failing it.
    if (::mount("kavetta-test", mountPoint.toUtf8().constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP("mounting a file system is not permitted here");
    // The result is kept and the tmpfs unmounted before any check, so a failing check never leaves
    // the mount behind.
    const bool seen = listed();
    ::umount(mountPoint.toUtf8().constData());
    QVERIFY(seen);
    QVERIFY(!listed());
}

void TestDrives::replacedSource()
{
    Platform::setDriveSource([] {
        return QList<Platform::Drive>{{QStringLiteral("/media/card"), QStringLiteral("CARD")}};
    });
    QCOMPARE(Platform::mountedDrives().size(), 1);
    QCOMPARE(Platform::mountedDrives().first().rootPath, QStringLiteral("/media/card"));
    // An empty function brings back the system's own list, as the equal sizes show.
    Platform::setDriveSource({});
    QCOMPARE(Platform::mountedDrives().size(), Platform::systemDrives().size());
}

QTEST_GUILESS_MAIN(TestDrives)
#include "test_drives.moc"
