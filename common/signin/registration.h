#pragma once
// Registering an account: its own staff table and its userer row, the work behind the
// "用户注册" button of the sign-in window.

#include <functional>
#include <string>

struct db_connection;

// The registration page's boxes, as typed (GBK).
struct registration_form {
    std::string user;
    std::string password;
    std::string password_again;
    std::string name;  // the YY nickname box
    std::string yy;
    std::string channel;  // pingdao
};

enum class registration_outcome {
    registered,
    passwords_differ,
    user_name_missing,
    password_missing,
    already_exists,
    failed
};

// Draws a candidate name for a staff table.
using table_name_source = std::function<std::string()>;
// Ten random letters "a" to "z".
std::string random_staff_table_name();

// Refuses differing passwords, an empty user name or password (such an account could never
// sign in), and a user name that an account already has as its user name or YY number,
// whatever its password. Then takes a staff table that an earlier registration left behind
// (see records/spare_staff_tables.h), or draws a free name and creates the table, and only
// then inserts the account with the hash of its password, so that an account that exists
// always has its table.
//
// Registrations of one user name run one after the other, in whichever program: the second
// finds the name taken. Two registrations never take one table. When the server's answer
// is lost half-way, a new session looks at what was stored before anything is reported: an
// account that was stored is registered. A table that no account came to own is dropped,
// or, where the server will not drop it, left for the next registration.
registration_outcome register_new_account(db_connection* connection, const registration_form& form,
                                          const table_name_source& draw_name = random_staff_table_name);

// The message shown for an outcome (GBK).
std::string registration_message(registration_outcome outcome);
