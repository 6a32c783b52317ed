// The console's start as main wires it: the version check runs when the sign-in window
// starts, and the main window's status bar shows the version that the check read.

#include "console_fixture.h"
#include "console_start.h"

#include "platform/run_directory.h"
#include "signin/password_hash.h"
#include "ui/login_window.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

using console_version = console_fixture;

TEST_F(console_version, the_status_bar_shows_the_version_that_the_start_read) {
    QTemporaryDir run_dir;
    set_run_directory(run_dir.path().toStdString());
    db().execute("UPDATE userer SET pass='" + hash_password("secret") + "' WHERE id=" +
                 std::to_string(own_id));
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
    login_setup.end_program = [] { ADD_FAILURE() << "the sign-in window ended the program"; };
    login_window login(login_setup);
    std::unique_ptr<main_window> workspace;
    main_window_setup base;
    base.end_program = [](int) {};
    open_main_window_on_sign_in(login, workspace, version_check.version, base);
    ASSERT_TRUE(login.init_login_window());
    EXPECT_EQ(version_check.version.remote_version, "v1.0");
    login.show();

    login.findChild<QLineEdit*>(QString::fromUtf8("编辑框1"))->setText("admin");
    login.findChild<QLineEdit*>(QString::fromUtf8("编辑框2"))->setText("secret");
    QTest::mouseClick(login.findChild<QPushButton*>(QString::fromUtf8("登录")), Qt::LeftButton);

    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->status_text(1), QString("v1.0"));

    workspace->close();
    workspace.reset();
    set_message_box_hook({});
    set_run_directory({});
}

}  // namespace
