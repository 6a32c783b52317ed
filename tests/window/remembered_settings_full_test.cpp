// A data.ini that cannot take what a sign-in remembers (as large as a read takes in): the
// file keeps what it held, so its settings still read, the sign-in goes on, and the log
// says what was not written.

#include "signin_fixture.h"

#include "full_settings_file.h"
#include "log_capture.h"
#include "settings/settings_file.h"
#include "settings/settings_file_read.h"
#include "signin/remembered_sign_in.h"
#include "text/encoding.h"

#include <QCheckBox>
#include <QTest>

namespace {

class remembered_settings_full_test : public signin_fixture {};

TEST_F(remembered_settings_full_test, a_sign_in_that_data_ini_cannot_take_is_logged_and_goes_on) {
    add_account({"alice", "pw", "10001", ""});
    write_data_ini("bob", "", "√"_gbk);
    const std::string path = settings_file_path();
    const std::string before = fill_settings_file_up(path);

    auto window = open_window();
    ASSERT_TRUE(window->init_login_window());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isEnabled(); }, 30000));
    type_into(*window, "编辑框1", "alice");
    type_into(*window, "编辑框2", "pw");
    // Remembered, the longer name would make the file larger.
    ASSERT_TRUE(window->findChild<QCheckBox*>(QString::fromUtf8("选择框1"))->isChecked());
    log_capture log;
    click_and_wait(*window, "登录");
    ASSERT_TRUE(is_signed_in()) << gbk_to_utf8(last_message(messages_));

    EXPECT_TRUE(file_bytes(path) == before) << "data.ini changed";
    EXPECT_EQ(setting("user"), "bob");
    const std::vector<std::string> said = log.texts("staff.signin");
    ASSERT_EQ(said.size(), 1u) << log.all();
    EXPECT_TRUE(holds(said.front(), "not remembered in data.ini")) << said.front();
    EXPECT_FALSE(holds(log.all(), "alice"));
}

}  // namespace
