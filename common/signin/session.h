#pragma once
// What a signed-in program works with: its connection, the account that signed in and the
// account's own personnel table. The sign-in hands it to the program's next window, which
// hands it on to each command, worker and list; nothing of it lives in a global.

#include "signin/signed_in_account.h"

#include <string>

struct db_connection;

struct session {
    db_connection* connection = nullptr;
    signed_in_account account;
    std::string own_staff_table;  // GBK; read once the next window opens (userer.banquan)
};
