// Every failure of a clock-in action comes with a line in the log that says why, and no
// line holds the typed number.

#include "clockin_actions.h"
#include "clockin_test_support.h"
#include "log_capture.h"

#include <algorithm>
#include <functional>

namespace {

class kiosk_failure_log : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        add_staff_table("aaaaaaaaaa");
        add_member("aaaaaaaaaa", {.yy = "qy73915"});
    }
};

struct logged_failure_case {
    const char* action;
    std::function<clockin_messages(db_connection*, const std::string& yy)> act;
    const char* message;
    std::vector<const char*> logged;  // parts of staff.clockin warnings
};

void expect_logged_failures(db_connection* connection, const std::string& yy,
                            const std::vector<logged_failure_case>& cases) {
    for (const logged_failure_case& c : cases) {
        SCOPED_TRACE(c.action);
        log_capture log;
        EXPECT_EQ(c.act(connection, yy), gbk_texts({c.message}));
        const std::vector<std::string> said = log.texts("staff.clockin");
        for (const char* part : c.logged)
            EXPECT_TRUE(
                std::any_of(said.begin(), said.end(), [&](const std::string& line) { return holds(line, part); }))
                << part << "\n"
                << log.all();
        EXPECT_FALSE(holds(log.all(), yy)) << log.all();
    }
}

// The member's lock is keyed by how the attendance table compares numbers: a table that
// no longer has the column cannot say, and no action may go on unlocked.
TEST_F(kiosk_failure_log, a_lock_key_that_cannot_be_computed_is_logged) {
    db.execute("ALTER TABLE kaoqinbiao CHANGE `YY号` `YY` varchar(255) NULL");
    const char* key_failed = "the lock key of the YY number could not be computed";
    expect_logged_failures(
        c(), "qy73915",
        {
            {"check-in", check_in, "今天上档失败！", {key_failed, "check-in failed: the member's lock was not taken"}},
            {"check-out",
             check_out,
             "今天下档失败！",
             {key_failed, "check-out failed: the member's lock was not taken"}},
            {"leave", ask_for_leave, "请假失败！", {key_failed, "leave failed: the member's lock was not taken"}},
        });
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kaoqinbiao"), "0");
}

TEST_F(kiosk_failure_log, a_number_that_no_table_holds_is_logged) {
    const auto message = [](db_connection* c, const std::string& yy) { return leave_message(c, yy, "hi"_gbk); };
    expect_logged_failures(
        c(), "qy73916",
        {
            {"check-in", check_in, "用户不存在！", {"check-in: no staff table holds the YY number"}},
            {"check-out", check_out, "用户不存在！", {"check-out: no staff table holds the YY number"}},
            {"leave", ask_for_leave, "用户不存在！", {"leave: no staff table holds the YY number"}},
            {"message", message, "用户不存在！", {"message: no staff table holds the YY number"}},
        });
}

}  // namespace
