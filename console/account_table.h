#pragma once
// The signed-in account's status, which the console's exit sets back to "离线". (Its own
// personnel table is read at the sign-in: signin/session.h.)

#include <cstdint>

struct db_connection;

// Sets the account's status to "离线" (that row only); true when the statement ran.
bool mark_account_offline(db_connection* connection, std::int64_t account_id);
