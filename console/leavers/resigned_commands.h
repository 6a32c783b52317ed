#pragma once
// The commands of the leavers list, over the session's own personnel table, each taking
// the YY number it acts on.

#include "signin/session.h"

#include <string>

// Every record of the number goes back to the personnel list as "离线"; true when the
// statement ran.
bool restore_member(const session& signed_in, const std::string& yy);

// Sets the remark of every record of the number; true when the statement ran.
bool set_resigned_remark(const session& signed_in, const std::string& yy, const std::string& remark);
