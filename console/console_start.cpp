/*
 * Builds the console's version-check state and connects the sign-in window to the opening of the
 * main window. Both overloads of open_main_window_on_sign_in connect the signed_in signal once.
 * The setup function runs only at sign-in, and the first sign-in creates the window.
 */
#include "console_start.h"

#include "ui/login_window.h"

namespace {

void open_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                     std::function<main_window_setup()> setup) {
    QObject::connect(&login, &login_window::signed_in, &login, [&login, &workspace, setup](const session& signed_in) {
        // A later signed_in after the main window exists is ignored.
        if (workspace)
            return;
        // setup() is called only now, so any version read before the sign-in is included.
        workspace = std::make_unique<main_window>(signed_in, setup());
        workspace->show();
        login.hide();
    });
}

}  // namespace

version_check_state console_version_check() {
    version_check_state state;
    state.setup.layout = console_update_window_layout();
    return state;
}

void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace, main_window_setup base) {
    open_on_sign_in(login, workspace, [base] { return base; });
}

void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 const version_record& version, main_window_setup base) {
    // version is captured by reference and read at sign-in, so it must still be alive then; base
    // is copied.
    open_on_sign_in(login, workspace, [&version, base] {
        main_window_setup setup = base;
        setup.remote_version = version.remote_version;
        return setup;
    });
}
