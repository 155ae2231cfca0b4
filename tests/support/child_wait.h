#pragma once

#include "child_process.h"

#include <QSignalSpy>

// Serves the test's event loop until the child has ended (`finished` emitted) or timeoutMs have
// passed. True when the child no longer runs: it ended, or was never started.
inline bool waitForEnd(Platform::ChildProcess& child, int timeoutMs)
{
    if (!child.isRunning())
        return true;
    QSignalSpy finished(&child, &Platform::ChildProcess::finished);
    return finished.wait(timeoutMs) || !child.isRunning();
}
