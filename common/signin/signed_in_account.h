#pragma once
// The account signed in on this program, set by a successful sign-in and read by the
// windows and workers that follow (under a lock: workers read it too).
//
// login_column and login_name tell how the account was found: the userer column ("user"
// or "YY", never anything else) and the typed name in UTF-8. Statements that act on the
// account select it by its id, which a name shared with other accounts cannot confuse.

#include <cstdint>
#include <string>
#include <string_view>

enum class login_column_kind { user, yy };

// "user" or "YY".
std::string_view login_column_name(login_column_kind column);

struct signed_in_account {
    login_column_kind column = login_column_kind::user;
    std::string name_utf8;      // the typed user name or YY number, in UTF-8
    std::int64_t id = 0;        // userer.id of the account row that matched
};

void set_signed_in_account(const signed_in_account& account);
// Forgets the account (tests; a program signs in once).
void clear_signed_in_account();

bool is_signed_in();
signed_in_account current_signed_in_account();
// "user" or "YY" after a sign-in; empty before.
std::string login_column();
// The typed name in UTF-8; empty before a sign-in.
std::string login_name();
// userer.id of the signed-in account; 0 before a sign-in.
std::int64_t signed_in_account_id();
