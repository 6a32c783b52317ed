// The programs on a database that the earlier programs made (tests/fixtures): before its
// upgrade they ask for it, after it they work on the old rows as on their own.

#include "attendance/attendance_columns.h"
#include "attendance/attendance_commands.h"
#include "clockin_actions.h"
#include "clockin_window.h"
#include "message_poller.h"
#include "nicknames/nickname_pass.h"
#include "queries/attendance_grid.h"
#include "staff/staff_columns.h"
#include "staff/staff_lists.h"
#include "window_driving.h"

#include "db/connection.h"
#include "db/program_database.h"
#include "db/sql_quote.h"
#include "net/profile_service.h"
#include "platform/qt_text.h"
#include "platform/run_directory.h"
#include "platform/workers.h"
#include "records/accounts.h"
#include "records/attendance.h"
#include "records/schema_check.h"
#include "records/staff_list.h"
#include "records/staff_row_writes.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "ui/login_window.h"
#include "ui/message_box.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// The earlier programs' database in a fresh test database; `upgrade` does to it what
// scripts/db-upgrade.sh does. Message boxes are caught; the program's connection is
// pointed at the database.
class legacy_database : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(run_directory_.isValid());
        set_run_directory(run_directory_.path().toStdString());
        set_message_box_hook([this](const message_request& request) {
            messages.push_back(utf8_of(request.text));
            return message_answer::ok;
        });
        set_active_profile_service_settings({"127.0.0.1:1", "0000000"});
        set_24_hour_clock_override(true);
        db = std::make_unique<test_database>(database_content::empty);
        ASSERT_TRUE(load_sql_script(c(), legacy_fixture_path));
        set_active_connection_settings(db->settings());
    }
    void TearDown() override {
        EXPECT_TRUE(program.close_once_workers_end());
        set_message_box_hook({});
        set_clock({});
        set_24_hour_clock_override(std::nullopt);
        set_run_directory("");
    }

    static std::string utf8_of(const std::string& gbk) { return gbk_to_utf8(gbk); }
    static texts utf8_of(const texts& gbk) {
        texts converted;
        for (const std::string& text : gbk)
            converted.push_back(gbk_to_utf8(text));
        return converted;
    }

    db_connection* c() const { return db->connection(); }
    void upgrade() const { ASSERT_TRUE(upgrade_tables(c())); }

    // The session of a signed-in account of the fixture: 1 "guanli", 2 "laoban".
    session session_of(std::int64_t id) const {
        return signed_in_session(c(), {login_column_kind::user, id == 1 ? "guanli" : "laoban", id});
    }

    // One column (GBK) of each row, in list order.
    static texts cells(const std::vector<report_cells>& rows, std::size_t column) {
        texts found;
        for (const report_cells& row : rows)
            found.push_back(gbk_to_utf8(row.at(column)));
        return found;
    }

    QTemporaryDir run_directory_;
    std::unique_ptr<test_database> db;
    program_database program;  // the programs' connection, owned as their main owns it
    texts messages;            // the boxes shown, UTF-8
};

struct sign_in_case {
    const char* name;
    const char* password;
    std::int64_t account;  // 0: refused
};

TEST_F(legacy_database, a_program_asks_for_the_upgrade_first_then_signs_the_old_accounts_in) {
    int program_ends = 0;
    login_window_setup setup = console_login_window_setup();
    setup.end_program = [&] { ++program_ends; };
    const std::string asked = "数据库需要升级，请先运行：bash scripts/db-upgrade.sh";
    {
        login_window login(program, setup);
        EXPECT_FALSE(login.init_login_window());
        EXPECT_EQ(program_ends, 1);
        EXPECT_EQ(messages, texts{asked});
        EXPECT_EQ(program.connection(), nullptr);
        // The kiosk says the same and stays open, its clock stopped.
        clockin_window kiosk(program);
        kiosk.init_clockin_window();
        EXPECT_EQ(messages, (texts{asked, asked}));
        EXPECT_EQ(kiosk.findChild<QLineEdit*>(QString::fromUtf8("在线时间编辑框3"))->text(), QString());
    }

    upgrade();
    messages.clear();
    login_window login(program, setup);
    ASSERT_TRUE(login.init_login_window());
    std::optional<session> signed_in;
    QObject::connect(&login, &login_window::signed_in, [&](const session& s) { signed_in = s; });
    login.show();
    // Each account by user name and by YY number: the first sign-in finds the password as
    // the earlier programs stored it and replaces it by its hash, the second checks the hash.
    const std::vector<sign_in_case> cases = {
        {"guanli", "abc123", 1}, {"50001", "abc123", 1},   {"laoban", "pw#2024", 2},
        {"50002", "pw#2024", 2}, {"guanli", "pw#2024", 0}, {"50002", "abc123", 0},
    };
    for (const sign_in_case& attempt : cases) {
        SCOPED_TRACE(attempt.name);
        signed_in.reset();
        messages.clear();
        type_into(login, "编辑框1", attempt.name);
        type_into(login, "编辑框2", attempt.password);
        click_and_wait(login, "登录");
        if (attempt.account) {
            ASSERT_TRUE(signed_in);
            EXPECT_EQ(signed_in->account.id, attempt.account);
            EXPECT_EQ(messages, texts{});
        } else {
            EXPECT_FALSE(signed_in);
            EXPECT_EQ(messages, texts{"请输入正确的用户名密码！"});
        }
    }
    EXPECT_EQ(db->column("SELECT CONCAT_WS(' ', id, LEFT(pass, 9), zhuangtai) FROM userer ORDER BY id"),
              (texts{"1 $argon2id 在线", "2 $argon2id 在线"}));
}

TEST_F(legacy_database, the_console_shows_every_old_member_row_and_message_of_an_account) {
    upgrade();
    struct list_case {
        std::int64_t account;
        texts staff, resigned, attendance;  // YY numbers in list order
    };
    const std::vector<list_case> cases = {
        {1, {"60001", "60002", "60004"}, {"60003"}, {"60004", "60001", "60001", "60002", "60004", "60002", "60001"}},
        {2, {"60101", "60001"}, {}, {"60001", "60101"}},
    };
    for (const list_case& expected : cases) {
        SCOPED_TRACE(expected.account);
        const session signed_in = session_of(expected.account);
        auto records = load_staff_records(signed_in);
        ASSERT_TRUE(records);
        const routed_staff_rows lists = route_staff_records(*records, {});
        EXPECT_EQ(cells(lists.staff, yy_column), expected.staff);
        EXPECT_EQ(cells(lists.resigned, yy_column), expected.resigned);
        auto attendance = load_attendance_records(signed_in);
        ASSERT_TRUE(attendance);
        EXPECT_EQ(cells(*attendance, attendance_yy_column), expected.attendance);
    }
    // Newest first, in both date forms.
    EXPECT_EQ(cells(*load_attendance_records(session_of(1)), attendance_duty_date_column)[4], "2024年03月06日");

    // Today's message pops up for its account and lands in the member's row of today.
    texts shown;
    for (int poll = 0; poll < 5; ++poll)
        if (auto message = poll_messages_once(c(), "qwertyuiop",
                                              [&](const shown_message& m) {
                                                  shown.push_back(gbk_to_utf8(m.text));
                                                  return true;
                                              });
            !message)
            break;
    EXPECT_NE(std::find(shown.begin(), shown.end(), "今天有事早走"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "明天请假"), shown.end()) << "another account's";
    EXPECT_EQ(db->scalar("SELECT shifoubobao FROM liuyan WHERE xiaoxi = '今天有事早走'"), "yes");
    EXPECT_EQ(db->scalar("SELECT `消息留言` FROM kaoqinbiao WHERE id = 9"), "今天有事早走");
}

TEST_F(legacy_database, the_monthly_grid_and_the_nickname_updater_see_the_old_rows) {
    upgrade();
    // Attended days of March: 60001 on the 5th (the 8th was an absence), 60002 on the 5th
    // and the 7th; the leave of the 6th is no attendance. 60004 attended only today: a row
    // of its own, with nothing in March.
    const auto grid = query_attendance_grid(c(), "qwertyuiop", {2024, 3});
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->size(), 3u);
    for (const auto& [row, yy, days, total] :
         std::vector<std::tuple<std::size_t, std::string, std::vector<int>, std::string>>{
             {0, "60001", {5}, "1"}, {1, "60002", {5, 7}, "2"}, {2, "60004", {}, "0"}}) {
        SCOPED_TRACE(yy);
        EXPECT_EQ((*grid)[row].at(grid_yy_column), yy);
        EXPECT_EQ((*grid)[row].back(), total);
        for (int day : days)
            EXPECT_EQ((*grid)[row].at(grid_first_day_column + day - 1), "1");
    }

    // A nickname from the service replaces the old one and the console's placeholder.
    ASSERT_TRUE(store_nickname(session_of(1), "60002", "小红红", true));
    EXPECT_EQ(db->column("SELECT `昵称` FROM qwertyuiop WHERE `YY号` = '60002'"), texts{"小红红"});
    EXPECT_EQ(db->column("SELECT CONCAT(id, ' ', `昵称`) FROM kaoqinbiao WHERE `YY号` = '60002' ORDER BY id"),
              (texts{"2 小红红", "4 小红红"}));
    // The old tables cannot hold a character beyond the 3-byte utf8: they keep the nickname
    // they hold rather than one with "?" in its place.
    EXPECT_FALSE(store_nickname(session_of(1), "60004", "星\xF0\x9F\x98\x80星", true));
    EXPECT_EQ(db->column("SELECT `昵称` FROM qwertyuiop WHERE `YY号` = '60004'"), texts{"小芳"});
    EXPECT_EQ(db->column("SELECT `昵称` FROM kaoqinbiao WHERE `YY号` = '60004'"), (texts{"小芳", "小芳"}));
}

TEST_F(legacy_database, the_kiosk_and_the_member_client_write_into_the_old_tables) {
    upgrade();
    // A staff table in utf8mb4 beside the old ones in the 3-byte utf8: the kiosk asks
    // them all at once.
    db->execute(create_staff_table_statement("mmmmmmmmmm"));
    db->execute("ALTER TABLE mmmmmmmmmm CONVERT TO CHARACTER SET utf8mb4");
    db->execute("INSERT INTO mmmmmmmmmm (`昵称`, `YY号`, `状态`) VALUES ('新人', '70001', '离线')");

    set_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(9, 5, 0)); });
    EXPECT_EQ(utf8_of(check_in(c(), "60101")), texts{"今天上档成功！"});
    set_clock([] { return QDateTime(QDate(2024, 3, 9), QTime(17, 30, 0)); });
    EXPECT_EQ(utf8_of(check_out(c(), "60101")), texts{"今天下档成功！"});
    EXPECT_EQ(
        db->column("SELECT CONCAT_WS(' ', id, `昵称`, `值班日期`, `值班时间`, `状态`, `所属用户表`) FROM kaoqinbiao "
                   "WHERE id > 9"),
        texts{"10 阿强 2024年3月9日 09:05-17:30 离线 zxcvbnmasd"});
    EXPECT_EQ(db->scalar("SELECT `状态` FROM zxcvbnmasd WHERE `YY号` = '60101'"), "离线");
    EXPECT_EQ(utf8_of(check_in(c(), "70001")), texts{"今天上档成功！"});

    // The member client adds a profile to the old staff table.
    staff_row added;
    added.nickname = "小新";
    added.yy = "60005";
    added.joined = "2024年3月9日";
    added.status = "离线";
    ASSERT_TRUE(replace_member_row(c(), "qwertyuiop", added));
    const texts rows = db->column("SELECT CONCAT(`昵称`, ' ', `入会时间`) FROM qwertyuiop");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back(), "小新 2024年3月9日");
}

}  // namespace
