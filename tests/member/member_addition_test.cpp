// "添加用户": the row written into the signed-in account's staff table, a member
// replaced, failures that leave nothing behind, and the connection opened afresh in place
// for every addition.

#include "member_fixture.h"

#include "db/sql_quote.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "tcp_fault_proxy.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "workers_settled.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <set>

namespace {

using row = std::vector<std::string>;

// 4 March 2024: the calendar opens on it.
QDateTime pinned_now() {
    return QDateTime(QDate(2024, 3, 4), QTime(10, 0, 0));
}

class member_addition_test : public member_fixture {
protected:
    void SetUp() override {
        member_fixture::SetUp();
        set_clock(pinned_now);
        account_ = add_account("alice", "secret", "5550001", own_table_);
        add_account("bob", "secret", "5550002", other_table_);
    }
    void TearDown() override {
        member_fixture::TearDown();
        set_clock({});
    }

    // Types a member's data into the window, as a user does (GBK texts); the nickname is
    // the profile service's for that number, looked up with "YY号查询".
    void fill_in(profile_entry_window& window, const std::string& yy, const std::string& nickname,
                 const std::string& remark = "新人"_gbk) {
        fake_profile profile;
        profile.nick = gbk_to_utf8(nickname);
        service->set_profile(yy, profile_jsonp(profile));
        type_into(window, "YY号编辑框", yy);
        click(window, "查询按钮");
        EXPECT_TRUE(workers_settled());
        type_into(window, "在线时间编辑框1", "20:00");
        type_into(window, "在线时间编辑框2", "23:30");
        window.findChild<QComboBox*>(QString::fromUtf8("组合框1"))->setEditText(to_qstring("销售"_gbk));
        window.findChild<QComboBox*>(QString::fromUtf8("组合框2"))->setEditText(to_qstring("主播"_gbk));
        type_into(window, "QQ号编辑框1", "10001");
        type_into(window, "手机号编辑框", "13800000000");
        type_into(window, "微信号编辑框", "wx_1");
        type_into(window, "地址", "广州"_gbk);
        type_into(window, "审核人编辑框", "老王"_gbk);
        type_into(window, "备注编辑框1", remark);
    }

    // The row fill_in gives, as the table holds it (UTF-8).
    static row expected_row(const std::string& yy, const std::string& nickname_utf8, const std::string& joined_utf8,
                            const std::string& remark_utf8 = "新人") {
        return {nickname_utf8, "销售",      "主播", yy,     "10001",     "wx_1", "13800000000",
                "20:00-23:30", joined_utf8, "老王", "广州", remark_utf8, "离线"};
    }

    void add_row_directly(const std::string& table, const std::string& yy, const std::string& nickname) {
        db().execute("INSERT INTO " + sql_identifier(table) + " (`昵称`, `YY号`, `状态`) VALUES ('" + nickname +
                     "', '" + yy + "', '在线')");
    }

    static row partial_row(const std::string& yy, const std::string& nickname) {
        row r(13);
        r[0] = nickname;
        r[3] = yy;
        r[12] = "在线";
        return r;
    }

    const std::string own_table_ = "abcdefghij";
    const std::string other_table_ = "klmnopqrst";
    std::int64_t account_ = 0;
};

// The row lands, exactly, in the signed-in account's table and nowhere else; the date is
// the calendar's, chosen there, in the form the console's panel reads back; the boxes keep
// their texts. Values with quotes and SQL in them are stored as typed.
TEST_F(member_addition_test, an_addition_writes_the_exact_row_into_the_accounts_table) {
    auto window = open_profile_window(account_);
    const std::string hostile = "x'); DROP TABLE userer; -- \\";
    fill_in(*window, "909090", "小明"_gbk, hostile);
    // A date typed into the date box is not what is stored.
    type_into(*window, "入会时间编辑框", "2020年1月1日"_gbk);
    // The user moves the calendar one day on, to 5 March.
    auto* view = window->findChild<QCalendarWidget*>(QString::fromUtf8("月历框EX1"))->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(box_text(*window, "入会时间编辑框"), "2024年3月5日"_gbk);
    type_into(*window, "入会时间编辑框", "2020年1月1日"_gbk);

    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_EQ(staff_table_rows(own_table_),
              std::vector<row>{expected_row("909090", "小明", "2024年3月5日", gbk_to_utf8(hostile))});
    EXPECT_TRUE(staff_table_rows(other_table_).empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM userer"), "2");
    EXPECT_EQ(box_text(*window, "YY号编辑框"), "909090");
    EXPECT_EQ(box_text(*window, "备注编辑框1"), hostile);
}

// Without a date chosen, the calendar's own date (today) is stored.
TEST_F(member_addition_test, without_a_chosen_date_today_is_stored) {
    auto window = open_profile_window(account_);
    fill_in(*window, "909090", "小明"_gbk);
    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);
    EXPECT_EQ(staff_table_rows(own_table_), std::vector<row>{expected_row("909090", "小明", "2024年3月4日")});
}

// A member already in the table (once or twice) is replaced by the one row added; other
// members stay. Adding the same member again leaves one row with the latest values.
TEST_F(member_addition_test, a_member_already_in_the_table_is_replaced) {
    add_row_directly(own_table_, "909090", "旧名");
    add_row_directly(own_table_, "909090", "旧名二");
    add_row_directly(own_table_, "808080", "别人");
    add_row_directly(other_table_, "909090", "别的账号");
    auto window = open_profile_window(account_);
    fill_in(*window, "909090", "小明"_gbk);
    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);
    type_into(*window, "昵称编辑框", "小明二"_gbk);
    EXPECT_EQ(add_and_wait(*window), "加入成功"_gbk);

    EXPECT_EQ(staff_table_rows(own_table_),
              (std::vector<row>{partial_row("808080", "别人"), expected_row("909090", "小明二", "2024年3月4日")}));
    EXPECT_EQ(staff_table_rows(other_table_), std::vector<row>{partial_row("909090", "别的账号")});
}

// A refused insert says "加入失败", and the member's old row is still there: the removal
// and the insert happen together or not at all. So does an account whose table is gone.
TEST_F(member_addition_test, a_failed_addition_says_so_and_leaves_nothing_half_written) {
    add_row_directly(own_table_, "909090", "旧名");
    auto window = open_profile_window(account_);
    // 300 letters do not fit the column: the server refuses the insert.
    fill_in(*window, "909090", "小明"_gbk, std::string(300, 'r'));
    EXPECT_EQ(add_and_wait(*window), "加入失败"_gbk);
    EXPECT_EQ(staff_table_rows(own_table_), std::vector<row>{partial_row("909090", "旧名")});

    db().execute("DROP TABLE " + sql_identifier(own_table_));
    type_into(*window, "备注编辑框1", "ok");
    EXPECT_EQ(add_and_wait(*window), "加入失败"_gbk);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = '" + db().name() +
                          "' AND TABLE_NAME = '" + own_table_ + "'"),
              "0");
}

// An account without a staff table of its own: nothing is written anywhere.
TEST_F(member_addition_test, an_account_without_a_table_adds_nothing) {
    const std::int64_t lost = add_account("carol", "secret", "5550003", "");
    auto window = open_profile_window(lost);
    EXPECT_EQ(window->current_session().own_staff_table, "");
    fill_in(*window, "909090", "小明"_gbk);
    EXPECT_EQ(add_and_wait(*window), "加入失败"_gbk);
    EXPECT_TRUE(staff_table_rows(own_table_).empty());
    EXPECT_TRUE(staff_table_rows(other_table_).empty());
}

// Every addition opens the connection afresh, in place of the old one: after 50 additions
// the server holds as many connections as before, and the program's connection still works.
TEST_F(member_addition_test, fifty_additions_leave_the_servers_connections_as_they_were) {
    auto window = open_profile_window(account_);
    fill_in(*window, "1000", "小明"_gbk);
    const int before = open_connections();
    std::set<std::string> sessions;
    for (int i = 0; i < 50; ++i) {
        type_into(*window, "YY号编辑框", std::to_string(1000 + i));
        ASSERT_EQ(add_and_wait(*window), "加入成功"_gbk) << i;
        auto id = db_query(connection, "SELECT CONNECTION_ID()");
        std::string session_id;
        db_read_field_at(id, 0, session_id);
        sessions.insert(session_id);
    }
    EXPECT_EQ(open_connections(), before);
    EXPECT_EQ(staff_table_rows(own_table_).size(), 50u);
    // Each addition had a session of its own.
    EXPECT_EQ(sessions.size(), 50u);
}

// When the connection cannot be opened again: "数据库连接失败！", nothing written, and
// the program ends.
TEST_F(member_addition_test, a_failed_reconnection_says_so_and_ends_the_program) {
    auto proxy = std::make_unique<tcp_fault_proxy>(db().settings().port);
    connection_settings through_proxy = db().settings();
    through_proxy.port = proxy->port();
    set_active_connection_settings(through_proxy);
    connection = program.open();
    ASSERT_NE(connection, nullptr);
    auto window = open_profile_window(account_);
    ASSERT_EQ(window->current_session().own_staff_table, own_table_);
    fill_in(*window, "909090", "小明"_gbk);

    proxy.reset();  // the server can no longer be reached
    EXPECT_EQ(add_and_wait(*window), "数据库连接失败！"_gbk);
    EXPECT_EQ(program_ends_, std::vector<int>{1});
    EXPECT_TRUE(staff_table_rows(own_table_).empty());
}

}  // namespace
