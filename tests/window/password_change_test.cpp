// Changing a password: only the account that matched name and old password changes.

#include "signin_fixture.h"

#include "signin/password_hash.h"
#include "text/encoding.h"

namespace {

struct change_case {
    // The case name; PrintTo prints only this field.
    const char* title;
    std::string name;          // "编辑框4"
    std::string old_password;  // "编辑框3"
    std::string new_password;  // "编辑框5"
    // The one message the change must show.
    std::string message;
    std::string changed;  // label of the account whose password changes; "" none
};

// Failures name the case, not its bytes.
void PrintTo(const change_case& c, std::ostream* out) {
    *out << c.title;
}

// A name matches either a user name or a YY number; "30003" is fay's user name and gina's YY
// number, and the old password picks which account changes. Two matching accounts, as with "twin",
// change nothing. The hostile strings must match no account.
std::vector<change_case> change_cases() {
    const std::string wrong = "请输入正确的旧用户名密码！"_gbk;
    const std::string hostile = "' OR '1'='1";
    return {
        {"by_user_name", "shared", "two", "新口令"_gbk, "修改成功"_gbk, "shared2"},
        {"by_yy_number", "30003", "gpw", "n", "修改成功"_gbk, "gina"},
        {"user_name_that_is_another_accounts_yy", "30003", "fpw", "n", "修改成功"_gbk, "fay"},
        {"legacy_plain_row", "legacy", "old", "n", "修改成功"_gbk, "legacy"},
        {"empty_new_password", "alice", "secret1", "", "修改成功"_gbk, "alice"},
        {"wrong_old_password", "alice", "secret2", "n", wrong, ""},
        {"two_accounts_match", "twin", "same", "n", wrong, ""},
        {"hostile_name", hostile, "secret1", "n", wrong, ""},
        {"hostile_old_password", "alice", hostile, "n", wrong, ""},
    };
}

class password_change_test : public signin_fixture, public ::testing::WithParamInterface<change_case> {
protected:
    // fay's user name is gina's YY number; "shared" and "twin" each name two accounts. Only the
    // "shared" pair differ in password.
    void SetUp() override {
        signin_fixture::SetUp();
        ids_["alice"] = add_account({"alice", "secret1", "10001", ""});
        ids_["shared1"] = add_account({"shared", "one", "20001", ""});
        ids_["shared2"] = add_account({"shared", "two", "20002", ""});
        ids_["fay"] = add_account({"30003", "fpw", "30004", ""});
        ids_["gina"] = add_account({"gina", "gpw", "30003", ""});
        ids_["twin1"] = add_account({"twin", "same", "50001", ""});
        ids_["twin2"] = add_account({"twin", "same", "50002", ""});
        // This account is added with the extra true flag; the legacy_plain_row case changes this
        // row.
        ids_["legacy"] = add_account({"legacy", "old", "40001", "", true});
    }

    // Maps each case label to the row id, so results can be checked row by row.
    std::map<std::string, std::int64_t> ids_;
};

TEST_P(password_change_test, changes_only_the_matching_account) {
    const change_case& c = GetParam();
    // Snapshot of every stored password, taken before the change.
    auto before = column_by_id("pass");
    auto window = open_window();
    click(*window, "超级按钮EX2");
    type_into(*window, "编辑框4", c.name);
    type_into(*window, "编辑框3", c.old_password);
    type_into(*window, "编辑框5", c.new_password);
    click_and_wait(*window, "按钮4");

    EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    auto after = column_by_id("pass");
    // Only the named row may change, and it must now hold a hash that matches the new password;
    // every other row must be byte-for-byte the same as before.
    for (const auto& [label, id] : ids_) {
        SCOPED_TRACE(label);
        if (label == c.changed) {
            EXPECT_TRUE(is_password_hash(after.at(id)));
            EXPECT_TRUE(password_matches(after.at(id), c.new_password));
        } else {
            EXPECT_EQ(after.at(id), before.at(id));
        }
    }
    // Changing a password marks no account as "在线".
    EXPECT_TRUE(ids_with_status("在线").empty());
}

// Each test instance is named after its case title.
INSTANTIATE_TEST_SUITE_P(cases, password_change_test, ::testing::ValuesIn(change_cases()),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace

namespace {

class password_change_refused_test : public signin_fixture {};

// A change that the server refuses is reported as failed, not as done.
TEST_F(password_change_refused_test, a_refused_update_says_so) {
    const std::int64_t id = add_account({"alice", "secret1", "10001", ""});
    const std::string before = column_by_id("pass").at(id);
    // The trigger raises an error on every update of userer, so the server refuses the password
    // update.
    database->execute("CREATE TRIGGER refuse_password_change BEFORE UPDATE ON userer FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    auto window = open_window();
    click(*window, "超级按钮EX2");
    type_into(*window, "编辑框4", "alice");
    type_into(*window, "编辑框3", "secret1");
    type_into(*window, "编辑框5", "new");
    click_and_wait(*window, "按钮4");
    // Dropped right after the click, before the checks.
    database->execute("DROP TRIGGER refuse_password_change");

    EXPECT_EQ(messages_, std::vector<std::string>{"修改失败"_gbk});
    // The stored password is the one from before the attempt.
    EXPECT_EQ(column_by_id("pass").at(id), before);
}

}  // namespace
