// The clock-in actions when the line to the server is cut in the middle: the action says it
// failed and nothing of it stays written, and the next press works again.

#include "clockin_actions.h"
#include "clockin_test_support.h"
#include "tcp_fault_proxy.h"

namespace {

class cut_connection_test : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        add_staff_table("aaaaaaaaaa");
        add_member("aaaaaaaaaa", {.yy = "1001"});
        const auto& s = db.settings();
        through_proxy = db_open(s.host, s.user, s.password, s.database, proxy.port(), 2);
        ASSERT_NE(through_proxy, nullptr);
    }
    void TearDown() override {
        db_close(through_proxy);
        clockin_database::TearDown();
    }

    tcp_fault_proxy proxy{db.settings().port};
    db_connection* through_proxy = nullptr;
};

TEST_F(cut_connection_test, a_check_in_cut_after_its_insert_writes_nothing) {
    proxy.cut_after_statement("INSERT INTO");
    EXPECT_EQ(check_in(through_proxy, "1001"), gbk_texts({"今天上档失败！"}));
    EXPECT_TRUE(attendance().empty());
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
    // The next press runs on a new session and checks in.
    EXPECT_EQ(check_in(through_proxy, "1001"), gbk_texts({"今天上档成功！"}));
    EXPECT_EQ(attendance().size(), 1u);
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "在线");
}

TEST_F(cut_connection_test, a_check_out_cut_after_its_first_update_writes_nothing) {
    ASSERT_EQ(check_in(c(), "1001"), gbk_texts({"今天上档成功！"}));
    pin_clock(short_date_evening());
    proxy.cut_after_statement("SET 值班时间");
    EXPECT_EQ(check_out(through_proxy, "1001"), gbk_texts({"今天下档失败！"}));
    EXPECT_EQ(db.column("SELECT `值班时间` FROM kaoqinbiao"), std::vector<std::string>{"09:05"});
    EXPECT_EQ(db.column("SELECT `下档时间` FROM kaoqinbiao"), std::vector<std::string>{" "});
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "在线");
    // Not "已下过档": the retry checks out.
    EXPECT_EQ(check_out(through_proxy, "1001"), gbk_texts({"今天下档成功！"}));
    EXPECT_EQ(db.column("SELECT `值班时间` FROM kaoqinbiao"), std::vector<std::string>{"09:05-17:30"});
}

// The member's lock is a lock of the server session: cut once it is taken, the action must
// not go on unlocked in a new session.
TEST_F(cut_connection_test, an_action_whose_lock_was_lost_writes_nothing) {
    proxy.cut_after_statement("GET_LOCK");
    const clockin_messages said = check_in(through_proxy, "1001");
    EXPECT_NE(said, gbk_texts({"今天上档成功！"}));
    EXPECT_TRUE(attendance().empty());
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
}

struct lookup_cut_case {
    const char* action;
    std::function<clockin_messages(db_connection*)> act;
    const char* failure;
};

// The server goes away right after it listed the tables: none of them was asked for the
// member, so the action fails as when the listing fails, and never says "用户不存在！".
TEST_F(cut_connection_test, a_look_up_cut_after_the_listing_fails_the_action) {
    add_staff_table("bbbbbbbbbb");
    add_member("bbbbbbbbbb", {.yy = "1001"});
    const std::vector<lookup_cut_case> cases = {
        {"check in", [](db_connection* line) { return check_in(line, "1001"); }, "今天上档失败！"},
        {"check out", [](db_connection* line) { return check_out(line, "1001"); }, "今天下档失败！"},
        {"leave", [](db_connection* line) { return ask_for_leave(line, "1001"); }, "请假失败！"},
        {"message", [](db_connection* line) { return leave_message(line, "1001", "hi"_gbk); }, "留言失败！"},
    };
    const auto& s = db.settings();
    for (const lookup_cut_case& c : cases) {
        SCOPED_TRACE(c.action);
        tcp_fault_proxy going_down(s.port);
        db_connection* line = db_open(s.host, s.user, s.password, s.database, going_down.port(), 2);
        ASSERT_NE(line, nullptr);
        going_down.go_down_after_statement("SHOW TABLES");
        EXPECT_EQ(c.act(line), gbk_texts({c.failure}));
        db_close(line);
    }
    EXPECT_TRUE(attendance().empty());
    EXPECT_TRUE(messages_rows().empty());
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
    // A look-up that asked every table and found nobody still says so.
    EXPECT_EQ(check_in(through_proxy, "9999"), gbk_texts({"用户不存在！"}));
}

}  // namespace
