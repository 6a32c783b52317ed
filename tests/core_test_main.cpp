// The tests of a program's core need an event loop for its workers' results, but no
// widgets: one QCoreApplication for the whole binary, created before any test.
#include "test_run.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    keep_tests_off_the_desktop_bus();
    QCoreApplication app(argc, argv);
    return run_all_tests(argc, argv);
}
