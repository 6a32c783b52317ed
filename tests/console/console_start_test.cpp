/*
 * Signing in as the console's main wires it: the account's password opens the main window titled
 * with its own staff table, the sign-in window stays hidden, and closing the main window ends the
 * program with code 0 and marks only this account offline.
 */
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

using console_start = console_fixture;

TEST_F(console_start, SigningInOpensTheMainWindowAndKeepsTheSignInWindowHidden) {
    QTemporaryDir run_dir;
    set_run_directory(run_dir.path().toStdString());
    // Stores the hash of "secret" as this account's password, so the sign-in typed below matches.
    db().execute("UPDATE userer SET pass='" + hash_password("secret") + "' WHERE id=" + std::to_string(own_id));
    // A sign-in that works shows no message; any message box fails the test.
    set_message_box_hook([](const message_request& r) -> message_answer {
        ADD_FAILURE() << "unexpected message " << utf8_to_gbk(r.text);
        return message_answer::ok;
    });

    login_window_setup login_setup = console_login_window_setup();
    login_setup.end_program = [] { ADD_FAILURE() << "the sign-in window ended the program"; };
    login_window login(program, login_setup);
    std::unique_ptr<main_window> workspace;
    std::optional<int> ended_with;
    main_window_setup base;
    // Records the exit code instead of ending the test process.
    base.end_program = [&](int code) { ended_with = code; };
    // Wired before the window starts, so the sign-in signal fills workspace.
    open_main_window_on_sign_in(login, workspace, base);
    ASSERT_TRUE(login.init_login_window());
    login.show();

    login.findChild<QLineEdit*>(QString::fromUtf8("编辑框1"))->setText("admin");
    login.findChild<QLineEdit*>(QString::fromUtf8("编辑框2"))->setText("secret");
    QTest::mouseClick(login.findChild<QPushButton*>(QString::fromUtf8("登录")), Qt::LeftButton);

    // Waits up to ten seconds for the sign-in to create the main window.
    QTRY_VERIFY_WITH_TIMEOUT(workspace != nullptr, 10000);
    ASSERT_TRUE(workspace);
    EXPECT_TRUE(workspace->isVisible());
    EXPECT_FALSE(login.isVisible());
    EXPECT_EQ(workspace->windowTitle(), to_qstring(own_table));
    EXPECT_EQ(workspace->current_session().own_staff_table, own_table);
    EXPECT_EQ(workspace->current_session().account.id, own_id);

    workspace->close();
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), 10000);
    EXPECT_EQ(ended_with, 0);
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(own_id)), "离线");
    EXPECT_EQ(db().scalar("SELECT zhuangtai FROM userer WHERE id=" + std::to_string(other_id)), "在线");

    workspace.reset();
    set_message_box_hook({});
    set_run_directory({});
}

}  // namespace
