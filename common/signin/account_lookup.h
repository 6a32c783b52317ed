#pragma once
// Finding accounts of userer by a typed name and password. The name is looked up in one
// column (user name or YY number); among the rows found, those whose stored password
// matches the typed one count.

#include "records/accounts.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct db_connection;

// The rows whose `column` equals the GBK name and whose password matches; none when the
// query failed.
std::optional<std::vector<account_row>> matching_accounts(db_connection* connection, login_column_kind column,
                                                          const std::string& name, const std::string& password);

struct account_match {
    login_column_kind column = login_column_kind::user;  // the column that answered
    std::size_t count = 0;                               // its matching rows
    std::optional<account_row> row;                      // the match, when exactly one
    // False when a look-up that was needed got no answer from the server: no match then
    // says nothing about the name and password.
    bool answered = true;
};

// By user name and, only when that finds no row, by YY number. Two or more matches by user
// name are final: the YY number is not tried.
account_match match_account(db_connection* connection, const std::string& name, const std::string& password);
