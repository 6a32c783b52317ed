#pragma once
// What check-in, check-out and leave share: the clock read once when the action starts,
// the member's lock (member_lock) held while it works, and the walk over the staff
// tables that hold the typed number, one message per table visited.

#include "clockin_actions.h"
#include "records/staff_rows.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

struct db_connection;

// What the action made of one table that holds the member.
struct member_step_outcome {
    std::string message;  // GBK
    bool go_on = true;    // whether the walk goes on to the next table
};

// The work on one table: its name (GBK), the member's row in it, the action's moment.
using member_step =
    std::function<member_step_outcome(const std::string& table, const staff_row& member, const QDateTime& now)>;

// Takes the lock of `yy` (GBK, as typed), then walks the member's tables with `step`. The
// messages of the visited tables, in order; "用户不存在！" only when every table answered and
// none holds the number; `failure` when the lock cannot be taken or the look-up failed
// (then nothing more is known of the member: the messages of tables visited before come
// first). `action` names the action in the log ("check-in").
clockin_messages run_member_action(db_connection* connection, const std::string& yy, const char* action,
                                   const std::string& failure, const member_step& step);

// Check-in and check-out refuse a day of leave (a leave row of either date form) with the
// same words and end the walk: no other account's row would change that. None when the
// member is not on leave.
std::optional<member_step_outcome> leave_refusal(db_connection* connection, const std::string& yy,
                                                 const QDateTime& now);
