#pragma once
// What check-in, check-out and leave share: the clock read once when the action starts,
// the member's lock (member_lock) held while it works, and the walk over the staff
// tables that hold the typed number, one message per table visited.

#include "clockin_actions.h"
#include "db/lost_commit.h"
#include "records/attendance.h"
#include "records/staff_rows.h"

#include <QDateTime>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct db_connection;

// A change whose COMMIT got no answer: it may be stored or not. The session that ran it,
// how a new session sees whether it is there, and what to say when it is.
struct unconfirmed_change {
    std::uint64_t lost_session = 0;
    change_look is_there;
    std::string stored_message;  // GBK
};

// What the action made of one table that holds the member.
struct member_step_outcome {
    std::string message;  // GBK; for an unconfirmed change, what to say when it is not stored
    bool go_on = true;    // whether the walk goes on to the next table
    // Set when the answer to the change's COMMIT was lost; the walk then ends there.
    std::optional<unconfirmed_change> unconfirmed = std::nullopt;
};

// The work on one table: its name (GBK), the member's row in it, the action's moment.
using member_step =
    std::function<member_step_outcome(const std::string& table, const staff_row& member, const QDateTime& now)>;

// Takes the lock of `yy` (GBK, as typed), then walks the member's tables with `step`. The
// messages of the visited tables, in order; "用户不存在！" only when every table answered and
// none holds the number; `failure` when the lock cannot be taken or the look-up failed
// (then nothing more is known of the member: the messages of tables visited before come
// first). A step whose change lost its COMMIT's answer ends the walk; a new session then
// looks whether the change is there, and the step's message says what it finds. `action`
// names the action in the log ("check-in").
clockin_messages run_member_action(db_connection* connection, const std::string& yy, const char* action,
                                   const std::string& failure, const member_step& step);

// Runs `unit` (the statements of the change on one table) as one transaction: `done` when
// it committed, `failed` when it did not (the walk goes on, as after any failed change);
// when its COMMIT got no answer, an unconfirmed change that `is_there` resolves.
member_step_outcome commit_member_change(db_connection* connection, const char* action,
                                         const std::function<bool()>& unit, change_look is_there,
                                         const std::string& done, const std::string& failed);

// Adds `row` to the attendance rows, then runs `then`, as one transaction (see
// commit_member_change). Should the answer to its COMMIT be lost, the change is stored
// when the row of its own id is: another program may have added a row just like it
// meanwhile.
member_step_outcome commit_new_attendance_row(db_connection* connection, const char* action, const attendance_row& row,
                                              const std::vector<std::string>& then, const std::string& done,
                                              const std::string& failed);

// Check-in and check-out refuse a day of leave (a leave row of either date form) with the
// same words and end the walk: no other account's row would change that. None when the
// member is not on leave.
std::optional<member_step_outcome> leave_refusal(db_connection* connection, const std::string& yy,
                                                 const QDateTime& now);
