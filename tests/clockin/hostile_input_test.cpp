// Typed text never changes what a statement does, and an action that cannot ask the
// database says that it failed, never that the member does not exist.

#include "clockin_actions.h"
#include "clockin_test_support.h"

namespace {

// One action with its uniform signature and the failure message it gives when it cannot ask the
// database.
struct action_case {
    const char* name;
    std::function<std::vector<std::string>(db_connection*, const std::string&)> run;
    const char* failure;
};

// Every action; `leave_message` gets a fixed GBK text.
const std::vector<action_case> all_actions = {
    {"check_in", [](db_connection* c, const std::string& yy) { return check_in(c, yy); }, "今天上档失败！"},
    {"check_out", [](db_connection* c, const std::string& yy) { return check_out(c, yy); }, "今天下档失败！"},
    {"ask_for_leave", [](db_connection* c, const std::string& yy) { return ask_for_leave(c, yy); }, "请假失败！"},
    {"leave_message", [](db_connection* c, const std::string& yy) { return leave_message(c, yy, "你好"_gbk); },
     "留言失败！"},
};

class hostile_input_test : public clockin_database {};

TEST_F(hostile_input_test, a_quoted_condition_finds_nobody_and_writes_nothing) {
    add_staff_table("aaaaaaaaaa");
    add_member("aaaaaaaaaa", {.yy = "1001"});
    // A console row already exists, so a condition that matched every row would find something; it
    // and the staff status must come out unchanged.
    add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaaa", "09:00");
    const auto before = attendance();
    // The three inputs close a quote, add a comment, and escape a quote with a backslash. Each
    // must still be read as one whole number that nobody has.
    for (const char* yy : {"1' OR '1'='1", "1001' -- ", "1001\\' OR 1=1 -- "}) {
        for (const action_case& action : all_actions) {
            SCOPED_TRACE(std::string(action.name) + " " + yy);
            EXPECT_EQ(action.run(c(), yy), gbk_texts({"用户不存在！"}));
        }
    }
    EXPECT_EQ(attendance(), before);
    EXPECT_TRUE(messages_rows().empty());
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
}

TEST_F(hostile_input_test, a_table_name_with_a_back_quote_is_used_as_a_name) {
    // In SQL, `a``b` names the table a`b: a doubled back quote stands for one.
    db.execute("CREATE TABLE `a``b` (`昵称` varchar(255), `部门` varchar(255), `职位` varchar(255), "
               "`YY号` varchar(255), `QQ号` varchar(255), `微信号` varchar(255), `手机号码` varchar(255), "
               "`在线时间` varchar(255), `入会时间` varchar(255), `审核人` varchar(255), `地址` varchar(255), "
               "`备注` varchar(255), `状态` varchar(255))");
    add_member("a`b", {.yy = "1001"});
    EXPECT_EQ(check_in(c(), "1001"), gbk_texts({"今天上档成功！"}));
    EXPECT_EQ(status_of("a`b", "1001"), "在线");
    auto written = attendance();
    ASSERT_EQ(written.size(), 1u);
    // Column 13 is `所属用户表`, which must hold the table name exactly as written.
    EXPECT_EQ(written[0][13], "a`b");
}

// No fixture and no database: a null connection alone must make each action report its own
// failure.
TEST(no_connection, every_action_says_it_failed) {
    for (const action_case& action : all_actions) {
        SCOPED_TRACE(action.name);
        EXPECT_EQ(action.run(nullptr, "1001"), gbk_texts({action.failure}));
    }
}

// The connection works, but its database's tables cannot be listed: the member may well
// exist, so the action fails and writes nothing.
TEST_F(hostile_input_test, a_failed_table_listing_is_a_failure_not_an_unknown_member) {
    add_staff_table("aaaaaaaaaa");
    add_member("aaaaaaaaaa", {.yy = "1001"});
    const std::string gone = db.name() + "_gone";
    // The database is created, connected to, then dropped. The connection itself still works, but
    // listing its tables fails.
    db.execute("CREATE DATABASE `" + gone + "`");
    const auto& s = db.settings();
    db_connection* lost = db_open(s.host, s.user, s.password, gone, s.port);
    ASSERT_NE(lost, nullptr);
    db.execute("DROP DATABASE `" + gone + "`");
    for (const action_case& action : all_actions) {
        SCOPED_TRACE(action.name);
        EXPECT_EQ(action.run(lost, "1001"), gbk_texts({action.failure}));
    }
    db_close(lost);
    // Nothing may be written to the fixture's database by any of the failed actions.
    EXPECT_TRUE(attendance().empty());
    EXPECT_TRUE(messages_rows().empty());
}

}  // namespace
