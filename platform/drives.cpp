/*
 * Lists the drives from QStorageInfo's mounted volumes. Volumes that are invalid, not ready or of
 * a kernel file-system type are skipped. Each drive is named by its label, or by its device when
 * it has none, and the list is sorted by mount point. A replaceable source, held in a
 * function-local static, stands in for this list when set.
 */
#include "drives.h"

#include <QStorageInfo>

#include <algorithm>

namespace Platform {

namespace {

DriveSource& replacedSource()
{
    // Made on first use, so setting a source works from any point, even before main.
    static DriveSource source;
    return source;
}

// File systems that hold no user's files even when they are listed as mounted.
bool isKernelFileSystem(const QByteArray& type)
{
    static const char* const kTypes[] = {"proc",       "sysfs",     "devpts",   "cgroup",      "cgroup2",  "securityfs",
                                         "debugfs",    "tracefs",   "configfs", "pstore",      "bpf",      "mqueue",
                                         "hugetlbfs",  "fusectl",   "autofs",   "binfmt_misc", "efivarfs", "nsfs",
                                         "rpc_pipefs", "selinuxfs", "devtmpfs", "ramfs"};
    // Exact comparison: "cgroup" does not match "cgroup2", which is why both are listed.
    return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* kernel) { return type == kernel; });
}

} // namespace

QList<Drive> systemDrives()
{
    QList<Drive> drives;
    const auto volumes = QStorageInfo::mountedVolumes();
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || !volume.isReady() || isKernelFileSystem(volume.fileSystemType()))
            continue;
        const QString label = volume.name();
        drives.append(Drive{volume.rootPath(), label.isEmpty() ? QString::fromLocal8Bit(volume.device()) : label});
    }
    // Plain string order, e.g. "/" before "/home" before "/media/usb".
    std::sort(drives.begin(), drives.end(), [](const Drive& a, const Drive& b) { return a.rootPath < b.rootPath; });
    return drives;
}

QList<Drive> mountedDrives()
{
    const DriveSource& source = replacedSource();
    // An empty std::function tests false, so setDriveSource({}) brings back the system's list.
    return source ? source() : systemDrives();
}

void setDriveSource(DriveSource source)
{
    replacedSource() = std::move(source);
}

} // namespace Platform
