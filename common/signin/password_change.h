#pragma once
// Changing an account's password: the work behind the "修改" button of the sign-in window.

#include <string>

struct db_connection;

enum class password_change_outcome { changed, wrong_credentials, failed };

// Finds the one account that matches the GBK name (user name, else YY number) and old
// password, and stores the hash of the new password in that account's row only.
password_change_outcome change_account_password(db_connection* connection, const std::string& name,
                                                const std::string& old_password, const std::string& new_password);

// The message shown for an outcome (GBK).
std::string password_change_message(password_change_outcome outcome);
