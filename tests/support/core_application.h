#pragma once
// For tests of the core that need an event loop but no windows (their binary has no
// QApplication of its own): one QCoreApplication, made on first use.

#include <QCoreApplication>

inline void ensure_application() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "unit_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);  // lives as long as the test process
}
