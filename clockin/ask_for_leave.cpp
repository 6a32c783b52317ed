/*
 * Records a day of leave for a YY number. run_member_action hands each staff table that lists the
 * member to the step below, with the clock read once at the start. The step refuses departed
 * members, a second leave, or any row already written today. Otherwise it commits one attendance
 * row marked 请假, using the padded date form and no follow-up statements.
 */
#include "clockin_actions.h"
#include "member_action.h"

#include "db/connection.h"
#include "records/attendance.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages ask_for_leave(db_connection* connection, const std::string& yy) {
    return run_member_action(
        connection, yy, "leave", "请假失败！"_gbk,
        [&](const std::string& table, const staff_row& member, const QDateTime& now) -> member_step_outcome {
            // Every refusal here returns go_on false, so the search stops at the first table that
            // refuses; a commit returns true and moves on to the next table.
            if (member.status == "离职")
                return {"离职人员不能打卡！"_gbk, false};
            // Leaves and other records of today count in either date form and in any number.
            if (has_leave_of_day(connection, yy, now))
                return {"你今天已请过假了！"_gbk, false};
            if (has_row_of_day(connection, yy, now))
                return {"你今天已经打过卡，不能请假"_gbk, false};

            attendance_row row = attendance_row_of(member, table);
            row.present = "×";
            row.duty_date = gbk_to_utf8(padded_duty_date_text(now));
            row.duty_time = gbk_to_utf8(clock_time_text(now));
            row.remark = member.remark;
            row.message = " ";
            row.status = "请假";
            row.checked_in = "请假";
            row.checked_out = "请假";
            return commit_new_attendance_row(connection, "leave", row, {}, "请假成功！"_gbk, "请假失败！"_gbk);
        });
}
