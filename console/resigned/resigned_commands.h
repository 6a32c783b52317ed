#pragma once
// The commands of the resigned list, over the session's own staff table, each taking
// the YY number it acts on. They block on the server (run them off the GUI thread) and
// change records in a transaction of their own, as the staff list's commands do. Without a
// staff table of the account, each fails and sends nothing.

#include "signin/session.h"

#include <string>

// Every record of the number goes back to the staff list as "离线"; true when it
// committed and some record changed.
bool restore_member(const session& signed_in, const std::string& yy);

// Sets the remark of every record of the number; true when it committed and some record
// matched.
bool set_resigned_remark(const session& signed_in, const std::string& yy, const std::string& remark);
