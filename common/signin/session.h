#pragma once
// What a program works with: its connection, the account that signed in and the account's
// own staff table. It is complete before any window or worker receives it (the sign-in
// reads the table with the account) and does not change afterwards: each window, command,
// worker and list is handed a copy; nothing of it lives in a global. The program's main
// owns the connection (db/program_database.h).
//
// An account made outside the programs may name no staff table (an empty banquan). It signs
// in all the same, and nothing is its own: its lists stay empty, and what needs the table
// fails with its usual message. No statement ever names an empty table.
//
// The same type serves the three programs. The clock-in client signs nobody in: its
// session holds the connection alone (no account, id 0, no table).

#include "signin/signed_in_account.h"

#include <string>

struct db_connection;

struct session {
    db_connection* connection = nullptr;
    signed_in_account account;
    std::string own_staff_table;  // GBK; userer.banquan of the account, read at the sign-in
};

// The session of an account known by its id on `connection`: its own staff table read by
// the id (empty when the row is gone or the read failed, and then no statement writes into
// a table). Off the GUI thread: it waits on the server.
session signed_in_session(db_connection* connection, const signed_in_account& account);

// Whether the account has a staff table of its own, for work that cannot be done without
// one: when it has none, logs that `work` (what the user asked for, "adding the member",
// say) failed for that reason. The lists, which just stay empty, ask own_staff_table.
bool has_staff_table_for(const session& signed_in, const char* work);
