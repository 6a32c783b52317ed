// Signing in through the window: who is signed in, who is marked "在线", what is said.

#include "signin_fixture.h"

#include "signin/password_change.h"
#include "signin/password_hash.h"
#include "signin/sign_in.h"
#include "signin/signed_in_account.h"
#include "text/encoding.h"

#include <QSignalSpy>

#include <algorithm>

namespace {

struct sign_in_case {
    const char* title;
    std::string name;       // GBK, typed into "编辑框1"
    std::string password;   // GBK, typed into "编辑框2"
    std::string message;    // GBK; empty: signed in
    std::string signed_in;  // label of the account signed in (and the only one online)
    login_column_kind column = login_column_kind::user;
    std::string staff_table = "abcdefghij";  // of the account signed in
};

// Failures name the case, not its bytes.
void PrintTo(const sign_in_case& c, std::ostream* out) {
    *out << c.title;
}

std::vector<sign_in_case> sign_in_cases() {
    const std::string wrong = "请输入正确的用户名密码！"_gbk;
    const std::string hostile = "' OR '1'='1";
    return {
        {"user_name", "alice", "secret1", "", "alice"},
        {"yy_number_with_chinese_password", "10002", "密码二"_gbk, "", "bob", login_column_kind::yy},
        {"chinese_user_name", "张三"_gbk, "zs", "", "zhang"},
        {"wrong_password", "alice", "secret2", wrong, ""},
        {"yy_number_with_another_accounts_password", "10001", "密码二"_gbk, wrong, ""},
        {"frozen_account", "carol", "pw3", "账号密码已被冻结！"_gbk, ""},
        {"frozen_account_sharing_its_name", "frost", "f1", "账号密码已被冻结！"_gbk, ""},
        {"account_sharing_its_name_with_a_frozen_one", "ice", "i1", "", "ice1"},
        {"shared_name_first_password", "shared", "one", "", "shared1"},
        {"shared_name_second_password", "shared", "two", "", "shared2"},
        {"name_that_is_another_accounts_yy", "30003", "gpw", "", "gina", login_column_kind::yy},
        {"same_name_own_password", "30003", "fpw", "", "fay"},
        {"two_accounts_match", "twin", "same", wrong, ""},
        {"hostile_name", hostile, "secret1", wrong, ""},
        {"hostile_password", "alice", hostile, wrong, ""},
        {"hostile_name_and_password", hostile, hostile, wrong, ""},
        {"empty_boxes", "", "", wrong, ""},
        {"legacy_plain_password", "legacy", "old密码"_gbk, "", "legacy"},
        // Made outside the programs: it signs in, with nothing of its own.
        {"account_without_a_staff_table", "tableless", "t1", "", "tableless", login_column_kind::user, ""},
    };
}

class sign_in_test : public signin_fixture, public ::testing::WithParamInterface<sign_in_case> {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        ids_["alice"] = add_account({"alice", "secret1", "10001", ""});
        ids_["bob"] = add_account({"bob", "密码二"_gbk, "10002", "离线"_gbk});
        ids_["carol"] = add_account({"carol", "pw3", "10003", "冻结"_gbk});
        ids_["shared1"] = add_account({"shared", "one", "20001", ""});
        ids_["shared2"] = add_account({"shared", "two", "20002", ""});
        ids_["frost1"] = add_account({"frost", "f1", "70001", "冻结"_gbk});
        ids_["frost2"] = add_account({"frost", "f2", "70002", ""});
        ids_["ice1"] = add_account({"ice", "i1", "70003", ""});
        ids_["ice2"] = add_account({"ice", "i2", "70004", "冻结"_gbk});
        ids_["fay"] = add_account({"30003", "fpw", "30004", ""});
        ids_["gina"] = add_account({"gina", "gpw", "30003", ""});
        ids_["twin1"] = add_account({"twin", "same", "50001", ""});
        ids_["twin2"] = add_account({"twin", "same", "50002", ""});
        ids_["zhang"] = add_account({"张三"_gbk, "zs", "60001", ""});
        ids_["legacy"] = add_account({"legacy", "old密码"_gbk, "40001", "", true});
        ids_["tableless"] = add_account({"tableless", "t1", "80001", "", false, ""});
        write_data_ini("before", "", "√"_gbk);
    }

    std::map<std::string, std::int64_t> ids_;
};

TEST_P(sign_in_test, signs_in_the_one_matching_account_only) {
    const sign_in_case& c = GetParam();
    std::unique_ptr<QSignalSpy> sign_in_spy;
    int signals_seen_by_action = -1;
    login_window_setup setup = console_login_window_setup();
    // The program's own follow-up runs after the signal.
    setup.after_sign_in = [&](login_window&, const session&) {
        signals_seen_by_action = static_cast<int>(sign_in_spy->count());
    };
    auto window = open_window(setup);
    sign_in_spy = std::make_unique<QSignalSpy>(window.get(), &login_window::signed_in);

    type_into(*window, "编辑框1", c.name);
    type_into(*window, "编辑框2", c.password);
    click_and_wait(*window, "登录");

    std::vector<std::int64_t> online = ids_with_status("在线");
    if (c.message.empty()) {
        EXPECT_TRUE(messages_.empty()) << utf8_to_gbk(last_message(messages_));
        EXPECT_EQ(sign_in_spy->count(), 1);
        EXPECT_EQ(signals_seen_by_action, 1);
        ASSERT_TRUE(is_signed_in());
        EXPECT_EQ(signed_in_account_id(), ids_.at(c.signed_in));
        EXPECT_EQ(login_column(), login_column_name(c.column));
        EXPECT_EQ(login_name(), gbk_to_utf8(c.name));
        EXPECT_EQ(signed_in_->own_staff_table, c.staff_table);
        EXPECT_EQ(online, std::vector<std::int64_t>{ids_.at(c.signed_in)});
        // Not remembered: the box was not ticked.
        EXPECT_EQ(setting("user"), "");
        EXPECT_EQ(setting("zhuantai"), "×"_gbk);
    } else {
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_EQ(sign_in_spy->count(), 0);
        EXPECT_EQ(signals_seen_by_action, -1);
        EXPECT_FALSE(is_signed_in());
        EXPECT_TRUE(online.empty());
        EXPECT_EQ(setting("user"), "before");
        EXPECT_EQ(setting("zhuantai"), "√"_gbk);
    }
    EXPECT_EQ(column_by_id("zhuangtai").at(ids_.at("carol")), "冻结");
}

INSTANTIATE_TEST_SUITE_P(cases, sign_in_test, ::testing::ValuesIn(sign_in_cases()),
                         [](const auto& info) { return std::string(info.param.title); });

class legacy_password_test : public signin_fixture {};

// A row that still holds the password itself signs in once with it and then holds a hash;
// a failed try leaves it as it was.
TEST_F(legacy_password_test, a_plain_password_is_replaced_by_its_hash_at_sign_in) {
    struct attempt {
        std::string password;
        bool signs_in;
        bool hashed_after;
    };
    const std::string password = "old密码"_gbk;
    const std::int64_t id = add_account({"legacy", password, "40001", "", true});
    for (const attempt& a :
         {attempt{"wrong", false, false}, attempt{password, true, true}, attempt{password, true, true}}) {
        SCOPED_TRACE(a.password);
        auto outcome = sign_in(program.connection(), "legacy", a.password).outcome;
        EXPECT_EQ(outcome == sign_in_outcome::signed_in, a.signs_in);
        std::string stored = column_by_id("pass").at(id);
        EXPECT_EQ(is_password_hash(stored), a.hashed_after) << stored;
        EXPECT_TRUE(password_matches(stored, password));
    }
}

struct spelling_case {
    const char* title;
    std::string stored;  // the plain password as the earlier programs stored it (UTF-8)
    std::string first;   // the spelling of the first sign-in, which replaces it by a hash
    // Spellings tried afterwards (UTF-8), and whether each signs in.
    std::vector<std::pair<std::string, bool>> later;
};

// The earlier programs stored "?" for each character GBK lacks, so their "a?b" opened for
// every text that GBK turns into "a?b". The hash that replaces it at the first sign-in
// opens for those same texts, whichever of them was typed first, and for no other.
TEST_F(legacy_password_test, the_hash_of_a_plain_password_opens_for_every_spelling_that_opened_it) {
    const std::vector<spelling_case> cases = {
        {"question_mark_first_typed_as_an_emoji",
         "a?b",
         "a😀b",
         {{"a😀b", true}, {"a😎b", true}, {"a?b", true}, {"a한b", true}, {"a😀😀b", false}, {"ab", false}, {"a!b", false}}},
        {"question_mark_first_typed_as_such", "a?b", "a?b", {{"a😎b", true}, {"a?b", true}, {"a??b", false}}},
        {"among_chinese", "密?码", "密😀码", {{"密?码", true}, {"密한码", true}, {"密码", false}}},
        {"no_question_mark", "old密码", "old密码", {{"old密码", true}, {"old?码", false}}},
        // A converted database can hold such a character itself: only it opens.
        {"stored_beyond_gbk", "pw😀", "pw😀", {{"pw😀", true}, {"pw?", false}, {"pw🎉", false}}},
    };
    for (const spelling_case& c : cases) {
        SCOPED_TRACE(c.title);
        database->execute("DELETE FROM userer");
        const std::int64_t id = add_account({"legacy", utf8_to_gbk(c.stored), "40001", "", true});
        ASSERT_EQ(sign_in(program.connection(), "legacy", utf8_to_gbk(c.first)).outcome, sign_in_outcome::signed_in);
        const std::string hashed = column_by_id("pass").at(id);
        EXPECT_TRUE(is_password_hash(hashed)) << hashed;
        for (const auto& [spelling, opens] : c.later) {
            SCOPED_TRACE(spelling);
            EXPECT_EQ(sign_in(program.connection(), "legacy", utf8_to_gbk(spelling)).outcome,
                      opens ? sign_in_outcome::signed_in : sign_in_outcome::wrong_credentials);
        }
        EXPECT_EQ(column_by_id("pass").at(id), hashed);
    }
}

// The password change checks the old password as the sign-in does; the new password, "?"
// and all, then opens for itself alone, and keeps its stored form at each sign-in.
TEST_F(legacy_password_test, a_password_set_now_opens_for_itself_alone) {
    const std::int64_t id = add_account({"legacy", "a?b", "40001", "", true});
    ASSERT_EQ(sign_in(program.connection(), "legacy", utf8_to_gbk("a😀b")).outcome, sign_in_outcome::signed_in);
    EXPECT_EQ(change_account_password(program.connection(), "legacy", utf8_to_gbk("a😎b"), "x?y"),
              password_change_outcome::changed);
    const std::string stored = column_by_id("pass").at(id);
    for (const auto& [spelling, opens] : std::vector<std::pair<std::string, bool>>{
             {"x?y", true}, {"x😀y", false}, {"x한y", false}, {"a😀b", false}, {"a?b", false}}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(sign_in(program.connection(), "legacy", utf8_to_gbk(spelling)).outcome,
                  opens ? sign_in_outcome::signed_in : sign_in_outcome::wrong_credentials);
    }
    EXPECT_EQ(column_by_id("pass").at(id), stored);
    EXPECT_EQ(change_account_password(program.connection(), "legacy", utf8_to_gbk("x😀y"), "z"),
              password_change_outcome::wrong_credentials);
}

}  // namespace
