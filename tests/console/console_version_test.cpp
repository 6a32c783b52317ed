// The console's start as main wires it: the version check runs when the sign-in window
// starts, and the main window's status bar shows the version that the check read.

#include "console_fixture.h"
#include "console_start.h"

#include "ui/login_window.h"
#include "ui/message_box.h"

namespace {

using console_version = console_fixture;

TEST_F(console_version, the_status_bar_shows_the_version_that_the_start_read) {
    db().execute("DELETE FROM banben");
    db().execute("INSERT INTO banben (banbenhao, xiazaidizhi) VALUES ('v1.0', 'http://127.0.0.1:1/x')");
    set_message_box_hook([](const message_request& r) -> message_answer {
        ADD_FAILURE() << "unexpected message " << utf8_to_gbk(r.text);
        return message_answer::ok;
    });

    version_check_state version_check = console_version_check();
    EXPECT_EQ(version_check.setup.layout.window_size, QSize(411, 47));
    version_check.setup.end_program = [](int) { ADD_FAILURE() << "the version check ended the program"; };
    login_window_setup login_setup = console_login_window_setup();
    login_setup.check_version = version_check_hook(version_check);
    login_window login(program, login_setup);
    std::unique_ptr<main_window> workspace;
    main_window_setup base;
    base.end_program = [](int) {};
    // Wired before the check has run, as in main: the version is taken at the sign-in.
    open_main_window_on_sign_in(login, workspace, version_check.version, base);
    ASSERT_TRUE(login.init_login_window());

    emit login.signed_in(signed_in_session(program.connection(), {login_column_kind::user, "admin", own_id}));
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->status_text(1), QString("v1.0"));

    workspace->close();
    workspace.reset();
    set_message_box_hook({});
}

}  // namespace
