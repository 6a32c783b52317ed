// The clock-in tests drive real windows: one QApplication for the whole binary.

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The windows are never shown on a screen; listing the tests at build time has none.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
