#include "console_start.h"

#include "ui/login_window.h"

void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 main_window_setup base) {
    QObject::connect(&login, &login_window::signed_in, &login,
                     [&login, &workspace, base](const session& signed_in) {
                         if (workspace)
                             return;
                         workspace = std::make_unique<main_window>(signed_in, base);
                         workspace->show();
                         login.hide();
                     });
}
