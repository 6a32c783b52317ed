#pragma once
// A pause for a worker (the message poller between its passes, say): it ends early when the
// worker is asked to stop, so that the program's exit never waits for it. The GUI thread
// never pauses: there a delayed or repeated step is a QTimer, and this returns false at once
// (see wait_or_stop).

#include <cstdint>

// Unit codes: 0 milliseconds, 1 seconds, 2 minutes, 3 hours (any other code: milliseconds).
// True when the whole time has passed; false when the worker was asked to stop first, and
// at once on the GUI thread. An amount of 0 or less returns at once (true, unless a worker
// was asked to stop).
bool delay_with_events(std::int64_t amount, int unit = 0);
