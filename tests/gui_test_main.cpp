// The window tests need one QApplication for the whole binary, created before any test.
#include "file_dialog_answers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    // Never on a real screen; listing the tests at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests never reach the desktop's own secret store: until a test starts a private
    // one, the session bus is an address where nothing answers.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/staff-records-tests-bus");
    QApplication app(argc, argv);
    // Windows open and close all through the tests; none of that ends the application.
    app.setQuitOnLastWindowClosed(false);
    watch_file_dialogs();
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
