// Asking for leave: the leave row and every refusal.

#include "clockin_actions.h"
#include "clockin_test_support.h"

namespace {

class ask_for_leave_test : public two_accounts_database {
protected:
    // The UTF-8 number is converted to GBK before the call, and replies are compared against GBK
    // texts made by gbk_texts.
    std::vector<std::string> leave(const std::string& yy) { return ask_for_leave(c(), utf8_to_gbk(yy)); }
};

// One parameter case: the pinned moment and the duty date and clock expected in the leave row.
// name labels the case, both through PrintTo and through the suite's naming lambda.
struct leave_day {
    const char* name;
    QDateTime moment;
    const char* duty_date;
    const char* clock;
    friend void PrintTo(const leave_day& c, std::ostream* os) { *os << c.name; }
};

class leave_row_test : public ask_for_leave_test, public ::testing::WithParamInterface<leave_day> {};

TEST_P(leave_row_test, writes_the_leave_row_with_the_padded_date) {
    pin_clock(GetParam().moment);
    add_member("aaaaaaaaaa", {.yy = "1001", .remark = "家中有事"});
    // The remark given to add_member is copied into the leave row below.
    EXPECT_EQ(leave("1001"), gbk_texts({"请假成功！"}));
    // Unlike the check-in row, a leave row pads the date, so 5 March becomes 2024年03月05日. It
    // writes "×" as the mark and 请假 in three columns, and its last column names the account table.
    EXPECT_EQ(attendance(),
              (std::vector<text_row>{{"小明", "技术部", "主持", "1001", "08:00-12:00", "×", GetParam().duty_date,
                                      GetParam().clock, "家中有事", " ", "请假", "请假", "请假", "aaaaaaaaaa"}}));
    // Asking for leave leaves the staff status at 离线, the value it had before.
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");  // the staff row is not touched
    // A second request the same day.
    EXPECT_EQ(leave("1001"), gbk_texts({"你今天已请过假了！"}));
    EXPECT_EQ(attendance().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    days, leave_row_test,
    ::testing::Values(leave_day{"one_digit_month_and_day", short_date_morning(), "2024年03月05日", "09:05"},
                      leave_day{"two_digit_month_and_day", long_date_evening(), "2024年11月13日", "21:05"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ask_for_leave_test, refusals_write_nothing) {
    // Each case gives a label, a setup on the fixture and the replies expected when number 1001
    // asks for leave.
    const std::vector<refusal_case<ask_for_leave_test>> cases = {
        {"unknown number", [](ask_for_leave_test&) {}, {"用户不存在！"}},
        {"resigned in the first account, active in the second",
         [](ask_for_leave_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001", .status = "离职"});
             t.add_member("bbbbbbbbbb", {.yy = "1001"});
         },
         {"离职人员不能打卡！"}},
        {"checked in today (date without leading zeros)",
         [](ask_for_leave_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // An unpadded check-in date still blocks the leave, so the date match accepts both
             // the padded and the unpadded forms.
             t.add_console_row("1001", "2024年3月5日", "√", "bbbbbbbbbb", "09:00");
         },
         {"你今天已经打过卡，不能请假"}},
        {"two leaves already",
         [](ask_for_leave_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             t.add_console_row("1001", "2024年03月05日", "×", "aaaaaaaaaa");
             // Leave rows from two accounts on the same padded date give a single refusal.
             t.add_console_row("1001", "2024年03月05日", "×", "bbbbbbbbbb");
         },
         {"你今天已请过假了！"}},
        {"an absence written by the console",
         [](ask_for_leave_test& t) {
             t.add_member("aaaaaaaaaa", {.yy = "1001"});
             // A console "×" row with an unpadded date counts as a leave already taken.
             t.add_console_row("1001", "2024年3月5日", "×", "aaaaaaaaaa");
         },
         {"你今天已请过假了！"}},
    };
    expect_refusals(
        *this, cases, [this](const std::string& yy) { return leave(yy); }, also_unchanged::nothing);
}

TEST_F(ask_for_leave_test, a_member_of_two_accounts_gets_one_leave_for_the_first) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    add_member("bbbbbbbbbb", {.yy = "1001"});
    // One reply per account, in account order: the first writes the leave, and the second then
    // finds it already written today.
    EXPECT_EQ(leave("1001"), gbk_texts({"请假成功！", "你今天已请过假了！"}));
    auto written = attendance();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0][13], "aaaaaaaaaa");
}

TEST_F(ask_for_leave_test, active_first_and_resigned_second) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    add_member("bbbbbbbbbb", {.yy = "1001", .status = "离职"});
    // The resignation check runs per account, so the second account is refused even after the
    // first succeeded.
    EXPECT_EQ(leave("1001"), gbk_texts({"请假成功！", "离职人员不能打卡！"}));
    EXPECT_EQ(attendance().size(), 1u);
}

TEST_F(ask_for_leave_test, a_leave_blocks_the_check_in_on_a_one_digit_day) {
    add_member("aaaaaaaaaa", {.yy = "1001"});
    ASSERT_EQ(leave("1001"), gbk_texts({"请假成功！"}));
    // The ASCII number is the same in GBK, so no conversion is needed. The padded leave row still
    // blocks the check-in.
    EXPECT_EQ(check_in(c(), "1001"), gbk_texts({"你今天已请假"}));
    EXPECT_EQ(attendance().size(), 1u);
    EXPECT_EQ(status_of("aaaaaaaaaa", "1001"), "离线");
}

}  // namespace
