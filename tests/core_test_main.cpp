// The tests of a program's core need an event loop for its workers' results, but no
// widgets: one QCoreApplication for the whole binary, created before any test.
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    // The tests never reach the desktop's own secret store: until a test starts a private
    // one, the session bus is an address where nothing answers.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/staff-records-tests-bus");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A QTRY_ wait that times out reports to QtTest's log, not to gtest, and returns from
    // the test: gtest then counts it as passed. The binary fails instead.
    if (QTest::currentTestFailed()) {
        std::fprintf(stderr, "A QtTest check failed (see FAIL! above).\n");
        return 1;
    }
    return result;
}
