#pragma once
// The signed-in account's side of the database: its personnel table (`own_staff_table`,
// named by userer.banquan), read once when the main window opens, and its status.

#include <cstdint>
#include <string>

struct db_connection;
struct session;

// The session's own personnel table, read by the account's id when the session does not
// know it yet (GBK; empty when there is no such account).
std::string load_own_staff_table(session& signed_in);

// Sets the account's status to "离线" (that row only); true when the statement ran.
bool mark_account_offline(db_connection* connection, std::int64_t account_id);
