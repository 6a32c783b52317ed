/*
 * Points the D-Bus session bus at a dead address, then runs gtest and fails the binary when a
 * QtTest check failed even though gtest passed.
 */
#include "test_run.h"

#include <QTest>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

void keep_tests_off_the_desktop_bus() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/staff-records-tests-bus");
}

int run_all_tests(int& argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (QTest::currentTestFailed()) {
        std::fprintf(stderr, "A QtTest check failed (see FAIL! above).\n");
        return 1;
    }
    return result;
}
