#pragma once

#include <QList>
#include <QString>

#include <functional>

// The drives a user can put files on: the mounted file systems that are ready, without the
// kernel's own (proc, sysfs and the like). A medium gets its mount point only when it is
// inserted, so the list is read afresh whenever it is asked for.
namespace Platform {

struct Drive
{
    QString rootPath; // the mount point
    QString name;     // the volume's label, or its device when it has none
};

// The drives in mount-point order, from the system or from the source tests put in place.
QList<Drive> mountedDrives();

// Replaces where mountedDrives() reads from; an empty function brings back the system's list.
using DriveSource = std::function<QList<Drive>()>;
void setDriveSource(DriveSource source);

// The system's own list, whatever source is in place.
QList<Drive> systemDrives();

} // namespace Platform
