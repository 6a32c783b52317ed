// The member client: an account signs in, then member profiles, filled from the YY
// profile service, are added to the account's personnel table.

#include "member_start.h"

#include "db/program_database.h"
#include "platform/logging.h"
#include "platform/program_exit.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    use_program_log_format();
    // The member client's one connection: the sign-in window opens it, each addition opens
    // it afresh in place; closed last, after every worker has ended.
    program_database database;

    std::unique_ptr<profile_entry_window> profile;  // goes before the application
    // Holds the version row and, after a Yes, the update window in the member's size; it
    // outlives the sign-in window.
    version_check_state version_check = member_version_check();
    login_window_setup login_setup = member_login_window_setup(profile);
    login_setup.check_version = version_check_hook(version_check);
    QPointer<login_window> login = new login_window(database, login_setup);

    int code = 0;
    if (login->init_login_window()) {
        login->show();
        code = app.exec();
    } else {
        // The version check may have opened the update window in its place.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) {
                code = app.exec();
                break;
            }
    }
    delete login.data();
    profile.reset();
    version_check.window.reset();
    return end_of_main(code, database);
}
