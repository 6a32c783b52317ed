#pragma once
// How the account signed in on this program was found: the userer column ("user" or "YY",
// never anything else), the typed name in UTF-8, and the id of the row that matched.
// Statements that act on the account select it by its id, which a name shared with other
// accounts cannot confuse.

#include "records/accounts.h"

#include <cstdint>
#include <string>

struct signed_in_account {
    login_column_kind column = login_column_kind::user;
    std::string name_utf8;  // the typed user name or YY number, in UTF-8
    std::int64_t id = 0;    // userer.id of the account row that matched
};
