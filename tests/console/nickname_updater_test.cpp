// The background nickname updater of the console's main window, against the fake profile
// service: what it asks, what it stores and shows, and how it keeps to its pauses and stops.
#include "attendance_window_fixture.h"

#include "fake_profile_service.h"
#include "log_capture.h"
#include "loopback_port.h"
#include "net/profile_service.h"
#include "net/web_request.h"
#include "staff/staff_lists.h"

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;

class nickname_updater_test : public attendance_window_fixture {
protected:
    void SetUp() override {
        attendance_window_fixture::SetUp();
        set_active_profile_service_settings(service.settings());
        // Quick passes, then a pause longer than any test: each test sees whole cycles.
        nickname_updater_setup quick;
        quick.after_staff = 0ms;
        quick.after_attendance = 0ms;
        quick.after_resigned = 1h;
        quick.passes_done = [this] { ++passes; };
        nickname_updates = quick;
        // Every row that an UPDATE finds is logged, so a statement that should not run shows.
        db().execute("CREATE TABLE nickname_writes (id INT AUTO_INCREMENT PRIMARY KEY, target VARCHAR(20), "
                     "yy VARCHAR(64))");
        log_updates_of("`" + own_table + "`", "staff");
        log_updates_of("kaoqinbiao", "kaoqinbiao");
    }

    void TearDown() override {
        attendance_window_fixture::TearDown();
        db().execute("DROP TRIGGER IF EXISTS log_kaoqinbiao");
        db().execute("DROP TABLE IF EXISTS nickname_writes");
    }

    void log_updates_of(const std::string& table, const std::string& target) {
        db().execute("CREATE TRIGGER log_" + target + " BEFORE UPDATE ON " + table +
                     " FOR EACH ROW INSERT INTO nickname_writes (target, yy) VALUES ('" + target + "', OLD.`YY号`)");
    }
    // "table:yy" of every row an UPDATE found, sorted.
    std::vector<std::string> writes() const {
        std::vector<std::string> found = db().column("SELECT CONCAT(target, ':', yy) FROM nickname_writes");
        std::sort(found.begin(), found.end());
        return found;
    }

    void answer(const std::string& yy, const std::string& nick) {
        fake_profile profile;
        profile.nick = nick;
        service.set_profile(yy, profile_jsonp(profile));
    }

    // Opens the window, loads the lists (which starts the updater) and waits for its first
    // cycle's passes.
    void run_first_cycle() {
        open_window();
        refresh();
        QTRY_VERIFY_WITH_TIMEOUT(passes >= 1, 10000);
    }

    std::vector<std::string> nicknames_shown(report_list& l, const std::string& yy) {
        std::vector<std::string> shown_nicks;
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            if (l.rows().cell(i, yy_column) == yy)
                shown_nicks.push_back(gbk_to_utf8(l.rows().cell(i, nickname_column)));
        return shown_nicks;
    }

    fake_profile_service service;
    std::atomic<int> passes{0};
};

TEST_F(nickname_updater_test, a_current_nickname_costs_one_request_and_no_statement_and_one_updater_runs) {
    add_member({"5001", "小明"});
    answer("5001", "小明");
    run_first_cycle();
    EXPECT_EQ(service.lookups_of("5001"), 1);
    EXPECT_EQ(writes(), std::vector<std::string>{});

    // A later load starts no second updater (a second would ask again at once).
    refresh();
    EXPECT_TRUE(window->nickname_updater_started());
    EXPECT_EQ(service.lookups_of("5001"), 1);
    EXPECT_EQ(passes, 1);
}

// A changed nickname goes into every record of that member only, and into every row that
// shows the member; a member listed twice is asked once per pass; the resigned list is
// walked too.
TEST_F(nickname_updater_test, a_changed_nickname_is_stored_and_shown_for_that_member_only) {
    add_member({"5001", "旧昵称"});
    add_member({"5002", "留下"});
    add_member({"5001", "旧昵称", "在线"});
    add_member({"5003", "走了的旧名", "离职"});
    answer("5001", "新昵称");
    answer("5002", "留下");
    answer("5003", "走了的新名");
    run_first_cycle();

    EXPECT_EQ(service.lookups_of("5001"), 1);
    EXPECT_EQ(service.lookups_of("5002"), 1);
    EXPECT_EQ(service.lookups_of("5003"), 1);
    EXPECT_EQ(stored("昵称", "5001"), (std::vector<std::string>{"新昵称", "新昵称"}));
    EXPECT_EQ(stored("昵称", "5002"), std::vector<std::string>{"留下"});
    EXPECT_EQ(stored("昵称", "5003"), std::vector<std::string>{"走了的新名"});
    EXPECT_EQ(writes(), (std::vector<std::string>{"staff:5001", "staff:5001", "staff:5003"}));
    EXPECT_EQ(nicknames_shown(staff(), "5001"), (std::vector<std::string>{"新昵称", "新昵称"}));
    EXPECT_EQ(nicknames_shown(staff(), "5002"), std::vector<std::string>{"留下"});
    EXPECT_EQ(nicknames_shown(resigned(), "5003"), std::vector<std::string>{"走了的新名"});
    EXPECT_EQ(column(staff(), number_column), (std::vector<std::string>{"1", "2", "3"}));
}

// The placeholder of an attendance row added in the console becomes the member's nickname
// within one cycle of the list showing it: in the attendance rows of every account and in
// the staff table, even for a member that no staff list shows.
TEST_F(nickname_updater_test, an_attendance_placeholder_gets_the_nickname_within_one_cycle) {
    add_member({"5001", "旧昵称", ""});  // a status that shows in neither staff list
    add_member({"5002", "别人"});
    add_row({.yy = "5001", .nickname = "待获取"});
    add_row({.yy = "5001", .owner = other_table, .nickname = "待获取"});
    add_row({.yy = "5002", .owner = other_table, .nickname = "待获取"});
    answer("5001", "小红");
    // The updater starts once the staff lists are loaded, and on a slow machine its first
    // pass may reach the attendance list before that list's own load: the cycles follow
    // each other here, and the one begun after the list shows the row counts.
    nickname_updates->after_resigned = 0ms;
    open_window();
    refresh();
    QTRY_COMPARE_WITH_TIMEOUT(attendance().rows().row_count(), std::size_t{1}, 10000);
    const int shown_at = passes;
    QTRY_VERIFY_WITH_TIMEOUT(passes >= shown_at + 2, 10000);

    EXPECT_EQ(stored_of("昵称", "5001"), (std::vector<std::string>{"小红", "小红"}));
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"小红"});
    EXPECT_EQ(stored_of("昵称", "5002"), std::vector<std::string>{"待获取"});
    EXPECT_EQ(stored("昵称", "5002"), std::vector<std::string>{"别人"});
    EXPECT_EQ(shown_column(attendance(), attendance_nickname_column), std::vector<std::string>{"小红"});
}

// The nickname is cut up to the closer before headUrl (an escaped quote stays in it), and
// a nickname is stored as the text the service sent: quotes and SQL change no other row, a
// character that GBK lacks is stored and shown as it is. The next cycle finds the rows
// current and writes nothing.
TEST_F(nickname_updater_test, nicknames_are_stored_whole_and_literally) {
    struct nick_case {
        std::string yy;
        std::string in_reply;  // as the reply holds it (UTF-8)
        std::string stored;
        std::string shown;
    };
    const nick_case cases[] = {
        {"5001", R"(他说\"你好\"啊)", R"(他说\"你好\"啊)", R"(他说\"你好\"啊)"},
        {"5002", "x' WHERE 1=1 -- ", "x' WHERE 1=1 -- ", "x' WHERE 1=1 -- "},
        {"5003", "星\xF0\x9F\x98\x80星", "星\xF0\x9F\x98\x80星", "星\xF0\x9F\x98\x80星"},
        {"5004", R"(a\\' OR '1'='1)", R"(a\\' OR '1'='1)", R"(a\\' OR '1'='1)"},
    };
    nickname_updates->after_resigned = 0ms;  // cycle after cycle
    for (const nick_case& c : cases) {
        add_member({c.yy, "旧"});
        add_row({.yy = c.yy, .nickname = "待获取"});
        add_row({.yy = c.yy, .owner = other_table, .nickname = "待获取"});
        answer(c.yy, c.in_reply);
    }
    add_member({"6000", "旁人"});
    add_row({.yy = "6000", .nickname = "旁人"});
    run_first_cycle();

    for (const nick_case& c : cases) {
        EXPECT_EQ(stored("昵称", c.yy), std::vector<std::string>{c.stored}) << c.yy;
        EXPECT_EQ(stored_of("昵称", c.yy), (std::vector<std::string>{c.stored, c.stored})) << c.yy;
        EXPECT_EQ(nicknames_shown(staff(), c.yy), std::vector<std::string>{c.shown}) << c.yy;
    }
    EXPECT_EQ(stored("昵称", "6000"), std::vector<std::string>{"旁人"});
    EXPECT_EQ(stored_of("昵称", "6000"), std::vector<std::string>{"旁人"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM `" + own_table + "`"), "5");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM kaoqinbiao"), "9");

    // The first cycle's statements, each finding the member's rows: the staff pass's,
    // then the attendance pass's two. Later cycles find the rows current and write nothing.
    std::vector<std::string> expected;
    for (const nick_case& c : cases)
        expected.insert(expected.end(), {"kaoqinbiao:" + c.yy, "kaoqinbiao:" + c.yy, "staff:" + c.yy, "staff:" + c.yy});
    std::sort(expected.begin(), expected.end());
    QTRY_VERIFY_WITH_TIMEOUT(passes >= 3, 10000);
    EXPECT_EQ(writes(), expected);
}

// A nickname whose bytes are not UTF-8 text counts as none: no row of the staff table or
// of the attendance rows changes, the lists keep what they show, and each cycle says so
// once in the log, however many such answers it met.
TEST_F(nickname_updater_test, a_nickname_that_is_not_text_changes_nothing_and_is_logged_once_a_cycle) {
    add_member({"5001", "旧昵称"});
    add_member({"5002", "留下"});
    add_row({.yy = "5001", .nickname = "待获取"});
    answer("5001", "\xFF\xFE\x80"
                   "abc\xC3(");
    answer("5002", "坏\xFF字");
    nickname_updates->after_resigned = 0ms;  // cycle after cycle
    log_capture log;
    open_window();
    refresh();
    QTRY_VERIFY_WITH_TIMEOUT(passes >= 3, 10000);
    // The line of a cycle is written just before its passes count: both on the GUI thread.
    std::vector<std::string> said;
    for (const std::string& line : log.texts("staff.console"))
        if (holds(line, "nickname updater"))
            said.push_back(line);
    EXPECT_EQ(said.size(), static_cast<std::size_t>(passes.load())) << log.all();
    for (const std::string& line : said)
        EXPECT_TRUE(holds(line, "not UTF-8 text")) << line;

    EXPECT_GE(service.lookups_of("5001"), 3);
    EXPECT_EQ(writes(), std::vector<std::string>{});
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"旧昵称"});
    EXPECT_EQ(stored("昵称", "5002"), std::vector<std::string>{"留下"});
    EXPECT_EQ(stored_of("昵称", "5001"), std::vector<std::string>{"待获取"});
    EXPECT_EQ(nicknames_shown(staff(), "5001"), std::vector<std::string>{"旧昵称"});
    EXPECT_EQ(nicknames_shown(staff(), "5002"), std::vector<std::string>{"留下"});
    EXPECT_EQ(shown_column(attendance(), attendance_nickname_column), std::vector<std::string>{"待获取"});
}

// A reload while the pass waits for the service moves the member's row: the nickname goes
// where the member's row now is, never onto the row that took its place.
TEST_F(nickname_updater_test, a_reload_in_the_middle_of_a_pass_never_puts_a_nickname_on_another_members_row) {
    add_member({"5001", "旧昵称"});
    add_member({"5002", "乙"});
    fake_profile changed;
    changed.nick = "新昵称";
    fake_reply held;
    held.mode = reply_mode::held;
    held.body = profile_jsonp(changed);
    service.set_profile_reply("5001", held);
    answer("5002", "乙");
    open_window();
    refresh();
    // The pass has read the rows ([5001, 5002]) and waits for the answer about 5001.
    QTRY_COMPARE_WITH_TIMEOUT(service.lookups_of("5001"), 1, 10000);

    db().execute("DELETE FROM `" + own_table + "` WHERE `YY号`='5001'");
    add_member({"5003", "丙"});
    add_member({"5001", "旧昵称"});
    window->staff().reload_now(window->current_session());
    ASSERT_EQ(column(staff(), yy_column), (std::vector<std::string>{"5002", "5003", "5001"}));

    service.release_held();
    QTRY_COMPARE_WITH_TIMEOUT(passes.load(), 1, 10000);
    EXPECT_EQ(column(staff(), nickname_column), (std::vector<std::string>{"乙", "丙", "新昵称"}));
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"新昵称"});
    EXPECT_EQ(stored("昵称", "5002"), std::vector<std::string>{"乙"});
    EXPECT_EQ(stored("昵称", "5003"), std::vector<std::string>{"丙"});
}

// A statement that fails leaves the row as it was, so that a later cycle tries again.
TEST_F(nickname_updater_test, a_failed_statement_leaves_the_row_for_a_later_cycle) {
    add_member({"5001", "旧昵称"});
    add_row({.yy = "5001", .nickname = "待获取"});
    answer("5001", "新昵称");
    refuse("UPDATE");
    nickname_updates->after_resigned = 0ms;  // cycle after cycle
    run_first_cycle();
    // The staff pass changed the staff table and its row; the attendance row waits.
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"新昵称"});
    EXPECT_EQ(nicknames_shown(staff(), "5001"), std::vector<std::string>{"新昵称"});
    EXPECT_EQ(stored_of("昵称", "5001"), std::vector<std::string>{"待获取"});
    EXPECT_EQ(shown_column(attendance(), attendance_nickname_column), std::vector<std::string>{"待获取"});

    db().execute("DROP TRIGGER refuse_UPDATE");
    QTRY_COMPARE_WITH_TIMEOUT(stored_of("昵称", "5001"), std::vector<std::string>{"新昵称"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(shown_column(attendance(), attendance_nickname_column),
                              std::vector<std::string>{"新昵称"}, 10000);
}

// With nothing to ask (empty lists) or no service to answer, a cycle changes nothing and
// still keeps its pauses: it never runs faster than they allow.
TEST_F(nickname_updater_test, without_answers_nothing_changes_and_the_pauses_stand) {
    struct pause_case {
        bool with_rows;
    };
    for (const pause_case c : {pause_case{false}, pause_case{true}}) {
        SCOPED_TRACE(c.with_rows ? "unreachable service" : "empty lists");
        if (c.with_rows) {
            add_member({"5001", "旧昵称"});
            add_member({"5002", "走了", "离职"});
            add_row({.yy = "5001", .nickname = "待获取"});
            set_active_profile_service_settings({"127.0.0.1:" + std::to_string(free_loopback_port()), "0000000"});
        }
        nickname_updater_setup timed;
        timed.after_staff = 100ms;
        timed.after_attendance = 100ms;
        timed.after_resigned = 200ms;
        timed.passes_done = [this] { ++passes; };
        nickname_updates = timed;
        passes = 0;
        QElapsedTimer clock;
        clock.start();
        open_window();
        refresh();
        QTRY_VERIFY_WITH_TIMEOUT(passes >= 3, 10000);
        // Three cycles' passes: three pairs of short pauses and two long ones between them.
        EXPECT_GE(clock.elapsed(), 3 * (100 + 100) + 2 * 200);
        EXPECT_EQ(service.request_count(), 0u);
        EXPECT_EQ(writes(), std::vector<std::string>{});
        if (c.with_rows) {
            EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"旧昵称"});
            EXPECT_EQ(stored_of("昵称", "5001"), std::vector<std::string>{"待获取"});
            EXPECT_EQ(nicknames_shown(staff(), "5001"), std::vector<std::string>{"旧昵称"});
            EXPECT_EQ(nicknames_shown(resigned(), "5002"), std::vector<std::string>{"走了"});
        }
        restart();
    }
}

// The console's exit stops the updater while its request hangs: the request is aborted and
// the console shuts down whole (every worker ended, the connection closed).
TEST_F(nickname_updater_test, exit_while_a_request_hangs_ends_the_console) {
    add_member({"5001", "旧昵称"});
    fake_reply silent;
    silent.mode = reply_mode::silent;
    service.set_profile_reply("5001", silent);
    open_window();
    refresh();
    QTRY_COMPARE_WITH_TIMEOUT(service.lookups_of("5001"), 1, 10000);

    QElapsedTimer clock;
    clock.start();
    window->close();
    QTRY_COMPARE_WITH_TIMEOUT(ended_with, std::optional<int>(0), default_timeout_ms);
    EXPECT_EQ(running_worker_count(), 0u);
    EXPECT_EQ(program.connection(), nullptr);
    EXPECT_LT(clock.elapsed(), default_timeout_ms);
    EXPECT_EQ(stored("昵称", "5001"), std::vector<std::string>{"旧昵称"});
}

}  // namespace
