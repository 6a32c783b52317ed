// Check-in, check-out, leave and message when the answer to their COMMIT is lost: the kiosk
// looks on a new session whether its change is there and says what it finds; the next
// press neither writes it twice nor refuses a change that is not there. The log says what
// happened.

#include "clockin_actions.h"
#include "clockin_test_support.h"
#include "log_capture.h"
#include "tcp_fault_proxy.h"
#include "test_patience.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

class kiosk_lost_commit : public clockin_database {
protected:
    void SetUp() override {
        clockin_database::SetUp();
        add_staff_table("aaaaaaaaaa");
    }
    void TearDown() override {
        db_close(through_line);
        clockin_database::TearDown();
    }

    // The member "1001", checked in or not, and no attendance row beside.
    void fresh_member() {
        db.execute("DELETE FROM kaoqinbiao");
        db.execute("DELETE FROM aaaaaaaaaa");
        add_member("aaaaaaaaaa", {.yy = "1001"});
    }
    // The kiosk's connection, through `line`.
    db_connection* kiosk_through(const tcp_fault_proxy& line) {
        db_close(through_line);
        const auto& s = db.settings();
        through_line = db_open(s.host, s.user, s.password, s.database, line.port(), 5);
        EXPECT_NE(through_line, nullptr);
        return through_line;
    }
    // What the actions change: the attendance rows and the member's status.
    std::vector<text_row> stored() const {
        std::vector<text_row> state = attendance();
        state.push_back({status_of("aaaaaaaaaa", "1001")});
        return state;
    }

    db_connection* through_line = nullptr;
};

// Off the GUI thread, as the kiosk's workers run it: waiting for the lost session to end
// is no work for the window's thread.
clockin_messages run_as_worker(const std::function<clockin_messages()>& action) {
    clockin_messages said;
    std::thread([&] { said = action(); }).join();
    return said;
}

struct fault {
    const char* name;
    void (tcp_fault_proxy::*arm)(const std::string&);
    bool stored;
};
const fault faults[] = {
    {"the server committed, its answer was lost", &tcp_fault_proxy::lose_answer_to_statement, true},
    {"the COMMIT never reached the server", &tcp_fault_proxy::lose_statement, false},
};

struct kiosk_commit_case {
    const char* name;
    std::function<void()> before;  // after fresh_member
    std::function<clockin_messages(db_connection*)> act;
    const char* done;
    const char* failed;
    const char* again_once_done;  // the next press, once the change is stored
};

TEST_F(kiosk_lost_commit, says_what_a_new_session_finds_and_never_writes_twice) {
    const std::vector<kiosk_commit_case> actions = {
        {"check-in", [] {}, [](db_connection* c) { return check_in(c, "1001"); }, "今天上档成功！", "今天上档失败！",
         "你今天已上过档了！"},
        {"check-out",
         [this] {
             pin_clock(short_date_morning());
             ASSERT_EQ(check_in(c(), "1001"), gbk_texts({"今天上档成功！"}));
             pin_clock(short_date_evening());
         },
         [](db_connection* c) { return check_out(c, "1001"); }, "今天下档成功！", "今天下档失败！",
         "你今天已下过档了！请勿重复下档！"},
        {"leave", [] {}, [](db_connection* c) { return ask_for_leave(c, "1001"); }, "请假成功！", "请假失败！",
         "你今天已请过假了！"},
    };
    for (const kiosk_commit_case& action : actions) {
        // What the action leaves when nothing gets in its way.
        fresh_member();
        action.before();
        const std::vector<text_row> before = stored();
        ASSERT_EQ(action.act(c()), gbk_texts({action.done})) << action.name;
        const std::vector<text_row> done = stored();
        ASSERT_NE(done, before) << action.name;

        for (const fault& f : faults) {
            SCOPED_TRACE(std::string(action.name) + ": " + f.name);
            fresh_member();
            action.before();
            tcp_fault_proxy line(db.settings().port);
            db_connection* kiosk = kiosk_through(line);
            (line.*f.arm)("COMMIT");
            log_capture log;

            EXPECT_EQ(run_as_worker([&] { return action.act(kiosk); }),
                      gbk_texts({f.stored ? action.done : action.failed}));
            EXPECT_EQ(stored(), f.stored ? done : before);
            const std::vector<std::string> said = log.texts("staff.clockin");
            EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& line) {
                return holds(line, f.stored ? "a new session finds it stored" : "a new session finds it not stored");
            })) << log.all();
            EXPECT_FALSE(holds(log.all(), "1001")) << log.all();

            // The kiosk goes on with its new session.
            EXPECT_EQ(run_as_worker([&] { return action.act(kiosk); }),
                      gbk_texts({f.stored ? action.again_once_done : action.done}));
            EXPECT_EQ(stored(), done);
        }
    }
}

TEST_F(kiosk_lost_commit, a_message_is_said_to_be_left_only_when_a_new_session_finds_it) {
    for (const fault& f : faults) {
        SCOPED_TRACE(f.name);
        fresh_member();
        db.execute("DELETE FROM liuyan");
        tcp_fault_proxy line(db.settings().port);
        db_connection* kiosk = kiosk_through(line);
        (line.*f.arm)("COMMIT");
        log_capture log;

        EXPECT_EQ(run_as_worker([&] { return leave_message(kiosk, "1001", "今天晚到"_gbk); }),
                  gbk_texts({f.stored ? "留言成功！" : "留言失败！"}));
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM liuyan"), f.stored ? "1" : "0");
        EXPECT_TRUE(holds(log.all(), f.stored ? "it was written" : "it was not written")) << log.all();
        EXPECT_FALSE(holds(log.all(), "1001")) << log.all();
    }
}

// Another writer stores a row just like the check-in's while its COMMIT is under way (the
// console, or a kiosk once the lost session freed the member's lock): the COMMIT that never
// arrived must not be taken for stored on the strength of that row.
TEST_F(kiosk_lost_commit, a_row_like_the_check_in_stored_by_another_writer_is_not_taken_for_it) {
    fresh_member();
    tcp_fault_proxy line(db.settings().port);
    db_connection* kiosk = kiosk_through(line);
    // Holds the check-in between its INSERT and its COMMIT.
    line.stall_after_statement("LAST_INSERT_ID");
    clockin_messages said;
    std::thread worker([&] { said = check_in(kiosk, "1001"); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return line.stalled(); }, patience_ms));
    db.execute(
        "INSERT INTO kaoqinbiao (`昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, `值班时间`, "
        "`备注`, `消息留言`, `状态`, `上档时间`, `下档时间`, `所属用户表`) VALUES ('小明', '技术部', '主持', '1001', "
        "'08:00-12:00', '√', '2024年3月5日', '09:05', ' ', ' ', '在线', '2024/03/05', ' ', 'aaaaaaaaaa')");
    const std::vector<text_row> theirs = attendance();
    line.lose_statement("COMMIT");
    line.set_stalled(false);
    worker.join();

    EXPECT_EQ(said, gbk_texts({"今天上档失败！"}));
    EXPECT_EQ(attendance(), theirs);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM kaoqinbiao"), "1");
}

}  // namespace
