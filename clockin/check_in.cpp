/*
 * Starts a member's duty for today through run_member_action. For each staff table listing the YY
 * number, the step refuses a departed member, a day already taken as leave, or a row already
 * stored under today's plain date. Otherwise it commits, in one transaction, a present row stamped
 * with the clock time and the statement that sets the member's status in that table to 在线.
 */
#include "clockin_actions.h"
#include "member_action.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "records/attendance.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages check_in(db_connection* connection, const std::string& yy) {
    return run_member_action(
        connection, yy, "check-in", "今天上档失败！"_gbk,
        [&](const std::string& table, const staff_row& member, const QDateTime& now) -> member_step_outcome {
            // go_on stays true, so the next table that lists the member still gets its own check
            // and message.
            if (member.status == "离职")
                return {"离职人员禁止打卡！"_gbk, true};
            if (auto refusal = leave_refusal(connection, yy, now))
                return *refusal;
            // The plain date form is the one this row stores and the one check_out looks up again
            // with attendance_rows_on.
            const std::string today = today_duty_date(now);
            if (!attendance_rows_on(connection, yy, today).empty())
                return {"你今天已上过档了！"_gbk, true};

            attendance_row row = attendance_row_of(member, table);
            row.present = "√";
            row.duty_date = gbk_to_utf8(today);
            row.duty_time = gbk_to_utf8(clock_time_text(now));
            row.remark = " ";
            row.message = " ";
            row.status = "在线";
            row.checked_in = gbk_to_utf8(stamp_date_text(now));
            row.checked_out = " ";
            // The typed number selects the same staff rows as the stored one: the server
            // compared them equal.
            return commit_new_attendance_row(connection, "check-in", row,
                                             {set_member_status_statement(connection, table, yy, "在线")},
                                             "今天上档成功！"_gbk, "今天上档失败！"_gbk);
        });
}
