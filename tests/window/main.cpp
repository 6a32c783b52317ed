// The sign-in window's tests need a QApplication: created here, before any test runs.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The tests never reach the desktop's own secret store: until a test starts a private
    // one, the session bus is an address where nothing answers.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/window-tests-bus");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
