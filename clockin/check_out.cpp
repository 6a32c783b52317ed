#include "clockin_actions.h"
#include "member_action.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "records/attendance.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages check_out(db_connection* connection, const std::string& yy) {
    return run_member_action(
        connection, yy, "check-out", "今天下档失败！"_gbk,
        [&](const std::string& table, const staff_row& member, const QDateTime& now) -> member_step_outcome {
            if (member.status == "离职")
                return {"离职人员禁止打卡！"_gbk, true};
            const std::string today = today_duty_date(now);
            // The check-in time of today's first record; empty when there is none.
            const std::vector<attendance_row> todays = attendance_rows_on(connection, yy, today);
            const std::string check_in_time = todays.empty() ? std::string() : todays.front().duty_time;
            if (check_in_time.empty())
                return {"今天还没上过档！请先上档！"_gbk, false};
            if (auto refusal = leave_refusal(connection, yy, now))
                return *refusal;
            const std::string stamp = stamp_date_text(now);
            if (has_checked_out(connection, yy, today, stamp))
                return {"你今天已下过档了！请勿重复下档！"_gbk, true};

            const std::string duty_time = check_in_time + "-" + gbk_to_utf8(clock_time_text(now));
            std::vector<std::string> statements = check_out_statements(connection, yy, today, duty_time, stamp);
            statements.push_back(set_member_status_statement(connection, table, yy, "离线"));
            // Should the answer to the COMMIT be lost, the check-out is stored when today's
            // record carries the duty time and date it wrote: none did before, or the
            // check-out would have been refused above.
            const auto is_there = [connection, yy, today, duty_time, stamp] {
                return has_closed_duty(connection, yy, today, duty_time, stamp);
            };
            return commit_member_change(
                connection, "check-out",
                [&] {
                    for (const std::string& statement : statements)
                        if (!db_execute(connection, statement))
                            return false;
                    return true;
                },
                is_there, "今天下档成功！"_gbk, "今天下档失败！"_gbk);
        });
}
