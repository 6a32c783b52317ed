/*
 * Runs the clock-in actions that change a member's rows under the member lock, and turns each
 * transaction's end into the messages to show. run_member_action reads the clock, takes the lock
 * for the YY number, then hands every staff table that lists the member to the action's step. Each
 * step gives one message and says whether the search goes on. commit_member_change and
 * commit_new_attendance_row run a step's writes as one transaction. When the answer to COMMIT is
 * lost, they pass back a look that a new session runs afterwards to settle the message.
 */
#include "member_action.h"

#include "member_lock.h"
#include "member_lookup.h"

#include "db/connection.h"
#include "db/query_helpers.h"
#include "db/transaction.h"
#include "platform/logging.h"
#include "records/attendance.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

// A new session looks whether the change is there; the step's message stays unless it is.
void settle_lost_commit(db_connection* connection, const char* action, const unconfirmed_change& change,
                        std::string& message) {
    // The lost session's id goes along with the look, for db_look_after_lost_commit to run it on a
    // new session.
    const std::optional<bool> stored = db_look_after_lost_commit(connection, change.lost_session, change.is_there);
    if (!stored) {
        qCWarning(log_clockin, "%s failed: the answer to its COMMIT was lost, and whether it was stored is not known",
                  action);
        return;
    }
    // Only a change found stored replaces the failure text with the success text; not stored and
    // unknown both keep the failure.
    if (*stored)
        message = change.stored_message;
    qCWarning(log_clockin, "%s: the answer to its COMMIT was lost; a new session finds it %s", action,
              *stored ? "stored" : "not stored");
}

}  // namespace

clockin_messages run_member_action(db_connection* connection, const std::string& yy, const char* action,
                                   const std::string& failure, const member_step& step) {
    const QDateTime now = current_date_time();
    // Without the lock nothing is searched or written, and the member gets the single failure
    // text.
    auto serialised = member_lock::acquire(connection, yy);
    if (!serialised) {
        qCWarning(log_clockin, "%s failed: the member's lock was not taken", action);
        return {failure};
    }

    clockin_messages messages;
    std::optional<unconfirmed_change> unconfirmed;
    const member_search search =
        find_member_table(connection, yy, [&](const std::string& table, const staff_row& member) {
            // Every table gets the same moment, read once above.
            member_step_outcome outcome = step(table, member, now);
            // Each visited table adds exactly one message, in the order the tables are visited.
            messages.push_back(std::move(outcome.message));
            unconfirmed = std::move(outcome.unconfirmed);
            // The session, and the server lock with it, is gone: nothing more runs on it.
            return outcome.go_on && !unconfirmed;
        });
    if (unconfirmed) {
        // This program's other presses for the member still wait until the look is done.
        serialised->session_lost();
        // back() is the failure text just pushed by the step that ended unconfirmed.
        settle_lost_commit(connection, action, *unconfirmed, messages.back());
        return messages;
    }
    // The tables visited before the look-up failed keep their messages.
    if (search == member_search::failed) {
        qCWarning(log_clockin, "%s failed: the staff tables could not all be searched for the member", action);
        messages.push_back(failure);
        return messages;
    }
    // Then no step ran, and this is the only message.
    if (search == member_search::not_found) {
        qCWarning(log_clockin, "%s: no staff table holds the YY number", action);
        messages.push_back("用户不存在！"_gbk);
    }
    return messages;
}

member_step_outcome commit_member_change(db_connection* connection, const char* action,
                                         const std::function<bool()>& unit, change_look is_there,
                                         const std::string& done, const std::string& failed) {
    // Zero stays only if the transaction never reached its body.
    std::uint64_t session = 0;
    const transaction_end end = db_transaction(connection, [&] {
        // Inside the transaction the session stays the one that runs it.
        session = db_session_id(connection);
        return unit();
    });
    switch (end) {
    case transaction_end::committed:
        // A committed or rolled-back change lets the search go on to the next table.
        return {done, true};
    case transaction_end::rolled_back:
        qCWarning(log_clockin, "%s failed: the database did not take the change, and nothing of it is stored", action);
        return {failed, true};
    case transaction_end::commit_unconfirmed:
        break;
    }
    // go_on is false and the success text rides along, so settle_lost_commit can put it in place
    // of the failure once the change is found.
    return {failed, false, unconfirmed_change{session, std::move(is_there), done}};
}

member_step_outcome commit_new_attendance_row(db_connection* connection, const char* action, const attendance_row& row,
                                              const std::vector<std::string>& then, const std::string& done,
                                              const std::string& failed) {
    // The id is shared with is_there, which is kept in unconfirmed_change and run after this call
    // returns; it sees the id that the unit wrote.
    auto added = std::make_shared<std::optional<std::uint64_t>>();
    const auto is_there = [connection, added]() -> std::optional<bool> {
        return *added ? attendance_row_stored(connection, **added) : std::nullopt;
    };
    return commit_member_change(
        connection, action,
        [&] {
            if (!db_execute(connection, insert_attendance_statement(connection, row)))
                return false;
            *added = last_insert_id(connection);
            // Follow-ups run after the insert in the same transaction; if one fails, the unit
            // returns false and the insert is rolled back with it.
            for (const std::string& statement : then)
                if (!db_execute(connection, statement))
                    return false;
            return true;
        },
        is_there, done, failed);
}

// The refusal carries go_on false, so a day of leave stops the search at the first table.
std::optional<member_step_outcome> leave_refusal(db_connection* connection, const std::string& yy,
                                                 const QDateTime& now) {
    if (!has_leave_of_day(connection, yy, now))
        return std::nullopt;
    return member_step_outcome{"你今天已请假"_gbk, false};
}
