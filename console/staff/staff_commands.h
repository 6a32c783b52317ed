#pragma once
// The commands of the staff list and panel, over the session's own staff table.
// Each takes the YY number and values it acts on, captured when the command started, and
// blocks on the server: run it off the GUI thread. A command that changes records does it
// in one transaction, so that a failure (the server gone in the middle) leaves every record
// as it was and no statement of it runs on after the failure. Without a staff table of the
// account, each fails and sends nothing.

#include "models/report_model.h"
#include "signin/session.h"

#include <string>
#include <vector>

// Removes every record of each number; true only when all of it committed.
bool delete_members(const session& signed_in, const std::vector<std::string>& yy_numbers);

// Marks every record of the number as "离职"; true when it committed and some record changed.
bool mark_member_resigned(const session& signed_in, const std::string& yy);

// Replaces every record of `replaced_yy` by the record that `cells` (the staff list's
// layout) describe, in one transaction: true only when it committed; otherwise the old
// records stay.
bool store_member(const session& signed_in, const std::string& replaced_yy, const report_cells& cells);
