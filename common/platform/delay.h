#pragma once
// A pause that keeps the program alive: on the GUI thread events go on being handled
// during it (handlers may run inside the wait); in a worker it ends early when the worker
// is asked to stop.

#include <cstdint>

// Unit codes: 0 milliseconds, 1 seconds, 2 minutes, 3 hours (any other code: milliseconds).
// True when the whole time has passed; false when a worker was asked to stop, or the
// application quit, first. An amount of 0 or less returns at once.
bool delay_with_events(std::int64_t amount, int unit = 0);
