#include "member_action.h"

#include "member_lock.h"
#include "member_lookup.h"

#include "platform/logging.h"
#include "records/attendance.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

clockin_messages run_member_action(db_connection* connection, const std::string& yy, const char* action,
                                   const std::string& failure, const member_step& step) {
    const QDateTime now = current_date_time();
    auto serialised = member_lock::acquire(connection, yy);
    if (!serialised) {
        qCWarning(log_clockin, "%s failed: the member's lock was not taken", action);
        return {failure};
    }

    clockin_messages messages;
    const member_search search =
        find_member_table(connection, yy, [&](const std::string& table, const staff_row& member) {
            member_step_outcome outcome = step(table, member, now);
            messages.push_back(std::move(outcome.message));
            return outcome.go_on;
        });
    // The tables visited before the look-up failed keep their messages.
    if (search == member_search::failed) {
        qCWarning(log_clockin, "%s failed: the staff tables could not all be searched for the member", action);
        messages.push_back(failure);
        return messages;
    }
    if (search == member_search::not_found) {
        qCWarning(log_clockin, "%s: no staff table holds the YY number", action);
        messages.push_back("用户不存在！"_gbk);
    }
    return messages;
}

std::optional<member_step_outcome> leave_refusal(db_connection* connection, const std::string& yy,
                                                 const QDateTime& now) {
    if (!has_leave_of_day(connection, yy, now))
        return std::nullopt;
    return member_step_outcome{"你今天已请假"_gbk, false};
}
