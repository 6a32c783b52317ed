#include "console_start.h"

#include "db/connection.h"
#include "ui/login_window.h"
#include "signin/signed_in_account.h"

void open_main_window_on_sign_in(login_window& login, std::unique_ptr<main_window>& workspace,
                                 main_window_setup base) {
    QObject::connect(&login, &login_window::signed_in, &login, [&login, &workspace, base] {
        if (workspace)
            return;
        main_window_setup setup = base;
        setup.connection = program_connection();
        setup.account_id = signed_in_account_id();
        workspace = std::make_unique<main_window>(std::move(setup));
        workspace->show();
        login.hide();
    });
}
