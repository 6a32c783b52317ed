// The member client: an account signs in, then member profiles, filled from the YY
// profile service, are added to the account's personnel table.

#include "member_start.h"

#include "platform/workers.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    std::unique_ptr<profile_entry_window> profile;  // goes before the application
    QPointer<login_window> login = new login_window(member_login_window_setup(profile));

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
    stop_all_workers();
    return code;
}
