#include "clockin_actions.h"
#include "member_action.h"
#include "member_lookup.h"

#include "db/transaction.h"
#include "platform/logging.h"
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

            std::vector<std::string> statements = check_out_statements(
                connection, yy, today, check_in_time + "-" + gbk_to_utf8(clock_time_text(now)), stamp);
            statements.push_back(set_member_status_statement(connection, table, yy, "离线"));
            const bool done = db_run_in_transaction(connection, statements);
            if (!done)
                qCWarning(log_clockin,
                          "check-out failed: the database did not take the change, and nothing of it is stored");
            return {done ? "今天下档成功！"_gbk : "今天下档失败！"_gbk, true};
        });
}
