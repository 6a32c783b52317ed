// Check-in: the attendance row, the member's status and every refusal.

#include "clockin_actions.h"
#include "clockin_test_support.h"

namespace {

class check_in_test : public two_accounts_database {
protected:
    // The typed number is converted to GBK, as the clock-in actions expect.
    std::vector<std::string> run(const std::string& yy) { return check_in(c(), utf8_to_gbk(yy)); }
};

// One parameter case: the pinned moment, whether a 24-hour clock is forced, and the expected date,
// clock and stamp columns.
struct dated_case {
    const char* name;
    QDateTime moment;
    bool uses_24_hour;
    const char* duty_date;
    const char* clock;
    const char* stamp;
    friend void PrintTo(const dated_case& c, std::ostream* os) { *os << c.name; }
};

class check_in_row_test : public check_in_test, public ::testing::WithParamInterface<dated_case> {};

TEST_P(check_in_row_test, writes_the_attendance_row_and_sets_the_member_online) {
    const dated_case& day = GetParam();
    pin_clock(day.moment);
    // With a 12-hour clock, the 21:05 evening is written as 09:05 while the date stays the same,
    // as the twelve_hour_clock case expects.
    set_24_hour_clock_override(day.uses_24_hour);
    add_member("aaaaaaaaaa", {.yy = "1001"});

    EXPECT_EQ(run("1001"), gbk_texts({"今天上档成功！"}));
    // The check-in row writes "√", the unpadded date, the clock time, 在线, and a slashed stamp such
    // as 2024/03/05; the last column names the account table.
    EXPECT_EQ(attendance(), (std::vector<text_row>{{"小明", "技术部", "主持", "1001", "08:00-12:00", "√", day.duty_date,
                                                    day.clock, " ", " ", "在线", day.stamp, " ", "aaaaaaaaaa"}}));
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "在线");
}

INSTANTIATE_TEST_SUITE_P(days, check_in_row_test,
                         ::testing::Values(dated_case{"one_digit_month_and_day", short_date_morning(), true,
                                                      "2024年3月5日", "09:05", "2024/03/05"},
                                           dated_case{"two_digit_month_and_day", long_date_evening(), true,
                                                      "2024年11月13日", "21:05", "2024/11/13"},
                                           dated_case{"twelve_hour_clock", long_date_evening(), false, "2024年11月13日",
                                                      "09:05", "2024/11/13"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(check_in_test, copies_the_stored_number_and_takes_values_as_data) {
    // The typed number finds the member in another letter case; the row keeps the stored form.
    add_member("aaaaaaaaaa", {.yy = "Ab1", .nickname = "O'Brien", .department = "部\\门"});
    EXPECT_EQ(run("aB1"), gbk_texts({"今天上档成功！"}));
    auto written = attendance();
    ASSERT_EQ(written.size(), 1u);
    // The quote and the backslash arrive unchanged, so nickname and department are written as
    // values, not spliced into the SQL text.
    EXPECT_EQ(written[0][0], "O'Brien");
    EXPECT_EQ(written[0][1], "部\\门");
    // The typed number is aB1, but the stored form Ab1 is what the row keeps.
    EXPECT_EQ(written[0][3], "Ab1");
    EXPECT_EQ(status_of("aaaaaaaaaa", "Ab1"), "在线");
}

// Each case leaves the attendance table and the statuses as they were.
TEST_F(check_in_test, refusals_write_nothing) {
    const std::vector<refusal_case<check_in_test>> cases = {
        {"unknown number", [](check_in_test&) {}, {"用户不存在！"}},
        {"resigned",
         [](check_in_test& t) { t.add_member("aaaaaaaaaa", {.yy = "1001", .status = "离职"}); },
         {"离职人员禁止打卡！"}},
        {"leave written with leading zeros",
         [](check_in_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // A leave written with a padded date is found by check-in.
             t.add_console_row("1001", "2024年03月05日", "×", "aaaaaaaaaa");
         },
         {"你今天已请假"}},
        {"leave written without leading zeros",
         [](check_in_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // A leave written with an unpadded date is found just the same.
             t.add_console_row("1001", "2024年3月5日", "×", "aaaaaaaaaa");
         },
         {"你今天已请假"}},
        {"two leave rows",
         [](check_in_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_console_row("1001", "2024年03月05日", "×", "aaaaaaaaaa");
             t.add_console_row("1001", "2024年03月05日", "×", "bbbbbbbbbb");
         },
         {"你今天已请假"}},
        {"leave ends the walk before the second table",
         [](check_in_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_member("bbbbbbbbbb", {.yy = "1001"});
             // The leave belongs to the second account, yet the first account's check sees it and
             // stops the walk, giving one reply instead of two.
             t.add_console_row("1001", "2024年03月05日", "×", "bbbbbbbbbb");
         },
         {"你今天已请假"}},
        {"a record of today from the console",
         [](check_in_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // A "√" row from another account still counts, so today's check-in is matched by
             // number and date, not by account.
             t.add_console_row("1001", "2024年3月5日", "√", "zzzzzzzzzz");
         },
         {"你今天已上过档了！"}},
    };
    expect_refusals(
        *this, cases, [this](const std::string& yy) { return run(yy); }, also_unchanged::statuses);
}

TEST_F(check_in_test, a_second_check_in_the_same_day_is_refused) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    EXPECT_EQ(run("1001"), gbk_texts({"今天上档成功！"}));
    // Later on the same day, the morning check-in still blocks a second one.
    pin_clock(short_date_evening());
    EXPECT_EQ(run("1001"), gbk_texts({"你今天已上过档了！"}));
    EXPECT_EQ(attendance().size(), 1u);
}

TEST_F(check_in_test, a_member_of_two_accounts_is_checked_in_once_for_the_first) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    add_member("bbbbbbbbbb", {.yy = "1001"});
    // The first account writes the row, and the second then finds that row and is refused.
    EXPECT_EQ(run("1001"), gbk_texts({"今天上档成功！", "你今天已上过档了！"}));
    auto written = attendance();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0][13], "aaaaaaaaaa");
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "在线");
    // Only the account that wrote the row goes online.
    EXPECT_EQ(status_of("bbbbbbbbbb", "1001"), "离线");
}

TEST_F(check_in_test, resigned_in_the_first_account_still_checks_in_for_the_second) {
    add_member("aaaaaaaaaa", {.yy = "1001", .status = "离职"});
    add_member("bbbbbbbbbb", {.yy = "1001"});
    // The replies follow account order; the resigned account keeps its status while the second one
    // checks in.
    EXPECT_EQ(run("1001"), gbk_texts({"离职人员禁止打卡！", "今天上档成功！"}));
    auto written = attendance();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0][13], "bbbbbbbbbb");
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离职");
}

TEST_F(check_in_test, a_failed_status_update_takes_the_attendance_row_back) {
    // A staff table without a status column: the row is found, the update fails.
    db.execute("CREATE TABLE `aaaaaaaaab` (`昵称` varchar(255), `部门` varchar(255), `职位` varchar(255), "
               "`YY号` varchar(255), `在线时间` varchar(255))");
    db.execute("INSERT INTO `aaaaaaaaab` VALUES ('甲', '部', '职', '1001', '08:00-12:00')");
    EXPECT_EQ(run("1001"), gbk_texts({"今天上档失败！"}));
    // The attendance insert is undone when the status update fails, leaving the table empty.
    EXPECT_TRUE(attendance().empty());
}

}  // namespace
