// The administrators' console: the sign-in window first, after the version check that
// runs once the connection is open; a successful sign-in opens the main window.
#include "console_start.h"

#include "db/program_database.h"
#include "platform/logging.h"
#include "platform/program_exit.h"
#include "ui/login_window.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    use_program_log_format();
    // The console's one connection: the sign-in window opens it; closed last, after every
    // worker has ended.
    program_database database;

    // Holds the version row for the status bar and, after a Yes, the update window.
    version_check_state version_check = console_version_check();
    login_window_setup login_setup = console_login_window_setup();
    login_setup.check_version = version_check_hook(version_check);

    login_window login(database, login_setup);
    std::unique_ptr<main_window> workspace;  // goes before the sign-in window
    open_main_window_on_sign_in(login, workspace, version_check.version);

    int code = 0;
    if (login.init_login_window()) {
        login.show();
        code = app.exec();
    } else {
        // The version check may have opened the update window in its place.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                code = app.exec();
                break;
            }
    }
    workspace.reset();
    version_check.window.reset();
    return end_of_main(code, database);
}
