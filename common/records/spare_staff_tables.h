#pragma once
// Staff tables that a registration made and no account came to own. Registration makes the
// table before the account; when the account is not stored, the table goes again, unless
// the server refuses to drop it (the programs' database user may not drop tables). Such a
// table is empty and nobody's, and the next registration takes it for its account instead
// of making one more.

#include <optional>
#include <string>
#include <vector>

struct db_connection;

// The tables of the database whose name has the form that registration gives and that no
// account names as its staff table, by name (GBK); none when the server could not be
// asked. Whether one is spare must still be asked with staff_table_is_spare, under the
// lock that keeps other registrations off it.
std::optional<std::vector<std::string>> unowned_staff_tables(db_connection* connection);

// Whether the table is one a registration left behind: it has the 13 staff columns, holds no
// row, and no account, attendance row or message names it. None when the server could not
// be asked.
std::optional<bool> staff_table_is_spare(db_connection* connection, const std::string& table);
