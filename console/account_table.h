#pragma once
// The signed-in account's side of the database: its personnel table (`own_staff_table`,
// named by userer.banquan), read once when the main window opens, and its status.

#include <cstdint>
#include <string>

struct db_connection;

// The account's personnel table name (GBK); empty until it was read.
std::string own_staff_table();
// Replaces it (tests, and a run that signs in again).
void set_own_staff_table(const std::string& table);

// banquan of the account row with this id (GBK); empty when there is no such row.
std::string read_account_staff_table(db_connection* connection, std::int64_t account_id);
// Reads the account's table into own_staff_table when that is still empty; gives it.
std::string load_own_staff_table(db_connection* connection, std::int64_t account_id);

// Sets the account's status to "离线" (that row only); true when the statement ran.
bool mark_account_offline(db_connection* connection, std::int64_t account_id);
