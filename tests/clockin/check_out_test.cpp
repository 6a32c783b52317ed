// Check-out: the duty time "start-end", the check-out date, the statuses, every refusal.

#include "clockin_actions.h"
#include "clockin_test_support.h"

namespace {

class check_out_test : public two_accounts_database {
protected:
    // Both helpers convert the typed number to GBK before calling the action.
    std::vector<std::string> in(const std::string& yy) { return check_in(c(), utf8_to_gbk(yy)); }
    std::vector<std::string> out(const std::string& yy) { return check_out(c(), utf8_to_gbk(yy)); }
    // The columns that check-out changes, of every row of the number.
    std::vector<text_row> closed_columns(const std::string& yy) const {
        // The number is quoted by sql_value_utf8 before it joins the query.
        return rows("SELECT `值班时间`, `下档时间`, `状态`, `所属用户表` FROM kaoqinbiao WHERE `YY号`=" +
                    sql_value_utf8(c(), yy));
    }
};

TEST_F(check_out_test, closes_todays_duty) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    ASSERT_EQ(in("1001"), gbk_texts({"今天上档成功！"}));
    pin_clock(short_date_evening());
    EXPECT_EQ(out("1001"), gbk_texts({"今天下档成功！"}));
    // Check-out turns the clock column into start-end: 09:05 from the check-in and 17:30 from the
    // evening clock, giving 09:05-17:30. It also writes 2024/03/05 as the check-out date and sets
    // 离线.
    EXPECT_EQ(attendance(),
              (std::vector<text_row>{{"小明", "技术部", "主持", "1001", "08:00-12:00", "√", "2024年3月5日",
                                      "09:05-17:30", " ", " ", "离线", "2024/03/05", "2024/03/05", "aaaaaaaaaa"}}));
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");

    // A second check-out changes nothing.
    pin_clock(short_date_evening().addSecs(600));
    EXPECT_EQ(out("1001"), gbk_texts({"你今天已下过档了！请勿重复下档！"}));
    // The end stays at 17:30, so the refused second check-out rewrote nothing.
    EXPECT_EQ(closed_columns("1001"), (std::vector<text_row>{{"09:05-17:30", "2024/03/05", "离线", "aaaaaaaaaa"}}));
}

TEST_F(check_out_test, every_record_of_today_is_closed_with_the_first_ones_start) {
    pin_clock(long_date_evening());
    add_member("aaaaaaaaaa", {.yy = "1001"});
    // Today's console row starts at 20:00 and the clock reads 21:05, so the closed time becomes
    // 20:00-21:05.
    add_console_row("1001", "2024年11月13日", "√", "aaaaaaaaaa", "20:00");
    add_console_row("1001", "2024年11月12日", "√", "aaaaaaaaaa", "20:00");  // yesterday stays
    // The console row already counts as today's check-in, so check-in refuses.
    ASSERT_EQ(in("1001"), gbk_texts({"你今天已上过档了！"}));
    EXPECT_EQ(out("1001"), gbk_texts({"今天下档成功！"}));
    // Yesterday's row keeps its bare start and its date; only today's row is closed.
    EXPECT_EQ(closed_columns("1001"), (std::vector<text_row>{{"20:00", "2024年11月12日", "离线", "aaaaaaaaaa"},
                                                             {"20:00-21:05", "2024/11/13", "离线", "aaaaaaaaaa"}}));
}

TEST_F(check_out_test, a_member_of_two_accounts_is_checked_out_once) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    // The second account's status is set to 在线 beforehand, so the check below shows that check-out
    // leaves it alone.
    add_member("bbbbbbbbbb", {.yy = "1001", .status = "在线"});
    ASSERT_EQ(in("1001"), gbk_texts({"今天上档成功！", "你今天已上过档了！"}));
    pin_clock(short_date_evening());
    // The first account closes the row, and the second then finds it already closed.
    EXPECT_EQ(out("1001"), gbk_texts({"今天下档成功！", "你今天已下过档了！请勿重复下档！"}));
    EXPECT_EQ(closed_columns("1001"), (std::vector<text_row>{{"09:05-17:30", "2024/03/05", "离线", "aaaaaaaaaa"}}));
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
    EXPECT_EQ(status_of("bbbbbbbbbb", "1001"), "在线");
}

TEST_F(check_out_test, refusals_change_nothing) {
    const std::vector<refusal_case<check_out_test>> cases = {
        {"unknown number", [](check_out_test&) {}, {"用户不存在！"}},
        {"no check-in today ends the walk",
         [](check_out_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_member("bbbbbbbbbb", {.yy = "1001"});
             // Yesterday's row does not count, and the refusal in the first account ends the walk,
             // so only one reply comes back for two accounts.
             t.add_console_row("1001", "2024年3月4日", "√", "aaaaaaaaaa", "22:00");  // yesterday's shift
         },
         {"今天还没上过档！请先上档！"}},
        {"today's record has no start",
         [](check_out_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // A today row with an empty start is treated as no check-in.
             t.add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaaa", "");
         },
         {"今天还没上过档！请先上档！"}},
        {"resigned, in both accounts",
         [](check_out_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001", .status = "离职"});
             t.add_member("bbbbbbbbbb", {.yy = "1001", .status = "离职"});
             t.add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaaa", "09:00");
         },
         {"离职人员禁止打卡！", "离职人员禁止打卡！"}},
        {"a leave beside the check-in, without leading zeros",
         [](check_out_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaaa", "09:00");
             // A leave on the same unpadded date as the check-in blocks check-out.
             t.add_console_row("1001", "2024年3月5日", "×", "aaaaaaaaaa", "09:00");
         },
         {"你今天已请假"}},
        {"two leaves beside the check-in, with leading zeros",
         [](check_out_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaaa", "09:00");
             t.add_console_row("1001", "2024年03月05日", "×", "aaaaaaaaaa", "09:00");
             t.add_console_row("1001", "2024年03月05日", "×", "bbbbbbbbbb", "09:00");
         },
         {"你今天已请假"}},
    };
    expect_refusals(
        *this, cases, [this](const std::string& yy) { return out(yy); }, also_unchanged::statuses);
}

TEST_F(check_out_test, a_leave_on_a_two_digit_day_is_named_as_such) {
    pin_clock(long_date_evening());
    add_member("aaaaaaaaaa", {.yy = "1001"});
    ASSERT_EQ(ask_for_leave(c(), "1001"), gbk_texts({"请假成功！"}));
    // The leave on 13 November is written padded, and check-out still finds it.
    EXPECT_EQ(out("1001"), gbk_texts({"你今天已请假"}));
}

TEST_F(check_out_test, a_failed_update_leaves_the_record_as_it_was) {
    // A staff table without a status column: the staff update fails inside the transaction.
    db.execute("CREATE TABLE `aaaaaaaaab` (`YY号` varchar(255), `昵称` varchar(255))");
    db.execute("INSERT INTO `aaaaaaaaab` VALUES ('1001', '甲')");
    // The attendance row points at the broken table aaaaaaaaab.
    add_console_row("1001", "2024年3月5日", "√", "aaaaaaaaab", "09:00");
    const auto before = attendance();
    pin_clock(short_date_evening());
    EXPECT_EQ(out("1001"), gbk_texts({"今天下档失败！"}));
    // The record is unchanged, so the attendance update was undone along with the failed staff
    // update.
    EXPECT_EQ(attendance(), before);
}

}  // namespace
