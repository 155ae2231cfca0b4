#pragma once

#include <QtGlobal>

// Looks at a process from outside, by its id, without reaping it: its owner still sees its end.

// Whether the process has ended (or is gone altogether).
bool hasEnded(qint64 processId);

// Blocks until the process has ended, without serving the event loop: its owner neither sees the
// end nor reaps it meanwhile. False when it had not ended within the time.
bool blockUntilEnded(qint64 processId, int timeoutMs);
