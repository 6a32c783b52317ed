#pragma once
// How long a test waits for something that happens on another thread or a later turn of the
// event loop before it calls it a failure: far longer than it ever takes, so that a loaded
// machine (or a sanitizer build) does not fail a sound test.

constexpr int patience_ms = 10000;
// For what downloads, starts a process or waits out a time-out of its own first.
constexpr int long_patience_ms = 20000;
