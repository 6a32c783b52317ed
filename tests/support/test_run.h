#pragma once
// What every test binary's main does around its application object.

// The tests never reach the desktop's own secret store: until a test starts a private one,
// the session bus is an address where nothing answers. Before the application is made.
void keep_tests_off_the_desktop_bus();

// Runs every test. A QTRY_ wait that times out reports to QtTest's log, not to gtest, and
// returns from the test: gtest would count it as passed, so the binary fails instead.
int run_all_tests(int& argc, char** argv);
