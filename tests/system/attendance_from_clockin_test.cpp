// A member's check-in and check-out, written by the clock-in client's own actions, in the
// console's attendance list.

#include "../console/attendance_window_fixture.h"
#include "clockin_actions.h"
#include "window_driving.h"

#include <QDateEdit>

namespace {

class attendance_from_clockin : public attendance_window_fixture {
protected:
    // Member 5001 is added first, and the clock-in side gets its own connection to the same test
    // database, so its writes reach the console only through the database, as they would between
    // two programs.
    void SetUp() override {
        attendance_window_fixture::SetUp();
        add_member({"5001", "小明"});
        clockin_connection = db_open(db().settings().host, db().settings().user, db().settings().password, db().name(),
                                     db().settings().port);
        ASSERT_NE(clockin_connection, nullptr);
    }
    void TearDown() override {
        db_close(clockin_connection);
        attendance_window_fixture::TearDown();
    }

    // The shown row's duty date, duty time and status (UTF-8).
    std::vector<std::string> shown_day(std::size_t row) {
        // Cells are held in GBK and converted here so that they compare with UTF-8 literals.
        return {gbk_to_utf8(attendance().rows().cell(row, attendance_duty_date_column)),
                gbk_to_utf8(attendance().rows().cell(row, attendance_duty_time_column)),
                gbk_to_utf8(attendance().rows().cell(row, attendance_status_column))};
    }

    db_connection* clockin_connection = nullptr;
};

TEST_F(attendance_from_clockin, a_check_in_shows_after_a_refresh_and_its_check_out_updates_the_same_row) {
    open_window();
    refresh();
    // Nothing is listed before the check-in, so any row afterwards can only come from it.
    EXPECT_EQ(attendance().rows().row_count(), 0u);

    EXPECT_EQ(check_in(clockin_connection, "5001"), clockin_messages{"今天上档成功！"_gbk});
    refresh();
    ASSERT_EQ(attendance().rows().row_count(), 1u);
    EXPECT_EQ(shown_day(0), (std::vector<std::string>{"2024年2月3日", "09:05", "在线"}));
    EXPECT_EQ(gbk_to_utf8(attendance().rows().cell(0, attendance_nickname_column)), "小明");

    // The clock moves to 17:30 on the same day, so the check-out falls on the day of the check-in.
    set_clock([] { return QDateTime(QDate(2024, 2, 3), QTime(17, 30, 0)); });
    EXPECT_EQ(check_out(clockin_connection, "5001"), clockin_messages{"今天下档成功！"_gbk});
    refresh();
    // Still one row: the check-out completes the open record instead of adding another, which now
    // shows 09:05-17:30.
    ASSERT_EQ(attendance().rows().row_count(), 1u);
    EXPECT_EQ(shown_day(0), (std::vector<std::string>{"2024年2月3日", "09:05-17:30", "离线"}));
}

TEST_F(attendance_from_clockin, a_record_changed_before_check_out_still_gets_one_hyphen) {
    open_window();
    EXPECT_EQ(check_in(clockin_connection, "5001"), clockin_messages{"今天上档成功！"_gbk});
    refresh();
    // An administrator notes something on the open record; its end time is still empty.
    choose(attendance(), 0, "修改考勤资料");
    type_into(*window, "备注编辑框", "迟到五分钟"_gbk);
    click(*window, "查询按钮3");
    wait_for_command_end();
    EXPECT_EQ(shown, std::vector<std::string>{"修改成功|信息："});
    EXPECT_EQ(stored_of("值班时间", "5001"), std::vector<std::string>{"09:05"});

    set_clock([] { return QDateTime(QDate(2024, 2, 3), QTime(17, 30, 0)); });
    EXPECT_EQ(check_out(clockin_connection, "5001"), clockin_messages{"今天下档成功！"_gbk});
    refresh();
    // Exactly one hyphen after the check-out, and the remark from the edit survives it.
    EXPECT_EQ(shown_day(0), (std::vector<std::string>{"2024年2月3日", "09:05-17:30", "离线"}));
    EXPECT_EQ(gbk_to_utf8(attendance().rows().cell(0, attendance_remark_column)), "迟到五分钟");
}

}  // namespace
