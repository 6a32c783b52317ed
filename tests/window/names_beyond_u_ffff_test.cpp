// User names that differ only in characters beyond U+FFFF are the names of other accounts:
// one registers beside the other, and neither signs in with the other's password.

#include "signin_fixture.h"

#include "signin/signed_in_account.h"
#include "text/encoding.h"

#include <QTest>

namespace {

class names_beyond_u_ffff_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        taken_ = add_account({"管😀理𠀀"_gbk, "pw1", "10001", ""});
    }

    // Signs in through the window; the message shown, empty when signed in.
    std::string sign_in_as(const std::string& name, const std::string& password) {
        messages_.clear();
        clear_signed_in_account();
        auto window = open_window();
        type_into(*window, "编辑框1", name);
        type_into(*window, "编辑框2", password);
        click_and_wait(*window, "登录");
        return last_message(messages_);
    }

    std::int64_t taken_ = 0;
};

TEST_F(names_beyond_u_ffff_test, a_name_that_differs_beyond_u_ffff_registers) {
    auto window = open_window();
    click(*window, "超级按钮EX3");
    // The first name is new; the second is the one taken already.
    for (const char* user : {"管😎理𠀁", "管😀理𠀀"}) {
        const std::size_t shown = messages_.size();
        type_into(*window, "编辑框6", utf8_to_gbk(user));
        type_into(*window, "编辑框7", "pw2");
        type_into(*window, "编辑框8", "pw2");
        click(*window, "按钮5");
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages_.size() > shown && window->isEnabled(); }, 10000)) << user;
    }
    EXPECT_EQ(messages_, (std::vector<std::string>{"注册成功"_gbk, "已有这个用户"_gbk}));
    std::vector<std::string> users;
    for (const auto& [id, user] : column_by_id("user"))
        users.push_back(user);
    EXPECT_EQ(users, (std::vector<std::string>{"管😀理𠀀", "管😎理𠀁"}));
    EXPECT_EQ(sign_in_as("管😎理𠀁"_gbk, "pw2"), "");
    EXPECT_NE(signed_in_account_id(), taken_);
}

TEST_F(names_beyond_u_ffff_test, the_other_accounts_password_signs_nobody_in) {
    const std::string wrong = "请输入正确的用户名密码！"_gbk;
    EXPECT_EQ(sign_in_as("管😎理𠀁"_gbk, "pw1"), wrong);
    EXPECT_FALSE(is_signed_in());

    const std::int64_t own = add_account({"管😎理𠀁"_gbk, "pw2", "10002", ""});
    EXPECT_EQ(sign_in_as("管😎理𠀁"_gbk, "pw1"), wrong);
    EXPECT_EQ(sign_in_as("管😀理𠀀"_gbk, "pw2"), wrong);
    EXPECT_EQ(sign_in_as("管😎理𠀁"_gbk, "pw2"), "");
    EXPECT_EQ(signed_in_account_id(), own);
    EXPECT_EQ(sign_in_as("管😀理𠀀"_gbk, "pw1"), "");
    EXPECT_EQ(signed_in_account_id(), taken_);
    EXPECT_EQ(ids_with_status("在线").size(), 2u);
}

TEST_F(names_beyond_u_ffff_test, an_older_3_byte_user_table_knows_no_such_name) {
    // The earlier programs' tables in the 3-byte utf8 hold no character beyond U+FFFF, and
    // the server refuses to compare their names with one: that is a wrong name, not a
    // database that failed.
    database->execute("DELETE FROM userer");
    database->execute("ALTER TABLE userer CONVERT TO CHARACTER SET utf8 COLLATE utf8_general_ci");
    add_account({"管理"_gbk, "pw1", "10001", ""});
    EXPECT_EQ(sign_in_as("管😎理"_gbk, "pw1"), "请输入正确的用户名密码！"_gbk);
    EXPECT_FALSE(is_signed_in());
    EXPECT_EQ(sign_in_as("管理"_gbk, "pw1"), "");
    database->execute("DELETE FROM userer");
    database->execute("ALTER TABLE userer CONVERT TO CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
}

}  // namespace
