#include "clockin_actions.h"
#include "member_action.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "db/query_helpers.h"
#include "records/attendance.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <cstdint>
#include <memory>
#include <optional>

clockin_messages check_in(db_connection* connection, const std::string& yy) {
    return run_member_action(
        connection, yy, "check-in", "今天上档失败！"_gbk,
        [&](const std::string& table, const staff_row& member, const QDateTime& now) -> member_step_outcome {
            if (member.status == "离职")
                return {"离职人员禁止打卡！"_gbk, true};
            if (auto refusal = leave_refusal(connection, yy, now))
                return *refusal;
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
            // Should the answer to the COMMIT be lost, the check-in is stored when the row of
            // its own id is: another program may have checked the member in meanwhile, with a
            // row just like it.
            auto added = std::make_shared<std::optional<std::uint64_t>>();
            const auto is_there = [connection, added]() -> std::optional<bool> {
                return *added ? attendance_row_stored(connection, **added) : std::nullopt;
            };
            return commit_member_change(
                connection, "check-in",
                [&] {
                    if (!db_execute(connection, insert_attendance_statement(connection, row)))
                        return false;
                    *added = last_insert_id(connection);
                    // The typed number selects the same staff rows as the stored one: the
                    // server compared them equal.
                    return db_execute(connection, set_member_status_statement(connection, table, yy, "在线"));
                },
                is_there, "今天上档成功！"_gbk, "今天上档失败！"_gbk);
        });
}
