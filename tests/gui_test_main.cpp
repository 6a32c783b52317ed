// The window tests need one QApplication for the whole binary, created before any test.
#include "file_dialog_answers.h"
#include "test_run.h"

#include <QApplication>

int main(int argc, char** argv) {
    // Never on a real screen; listing the tests at build time has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    keep_tests_off_the_desktop_bus();
    QApplication app(argc, argv);
    // Windows open and close all through the tests; none of that ends the application.
    app.setQuitOnLastWindowClosed(false);
    watch_file_dialogs();
    return run_all_tests(argc, argv);
}
