// The administrators' console: the sign-in window first; a successful sign-in opens the
// main window.
#include "console_start.h"

#include "ui/login_window.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    login_window login(console_login_window_setup());
    std::unique_ptr<main_window> workspace;  // goes before the sign-in window
    open_main_window_on_sign_in(login, workspace);

    if (!login.init_login_window()) {
        // The version check may have opened the update window in its place.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                return app.exec();
        return 0;
    }
    login.show();
    return app.exec();
}
