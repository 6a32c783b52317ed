#pragma once
// The accounts of table userer: finding them by a typed name, adding and removing them,
// their password, status and staff table. Rows are changed by their id, never by a
// name that other rows may share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct db_connection;

// The column by which a typed name finds an account: the user name or the YY number.
enum class login_column_kind { user, yy };

// "user" or "YY".
std::string_view login_column_name(login_column_kind column);

struct account_row {
    std::int64_t id = 0;
    std::string pass;         // as stored (hash or legacy text, UTF-8)
    std::string status;       // zhuangtai, GBK
    std::string staff_table;  // banquan, GBK
};

// Every account whose `column` equals the GBK name; none when the query fails.
std::optional<std::vector<account_row>> accounts_by_name(db_connection* connection, login_column_kind column,
                                                         const std::string& name);

// How many accounts have the GBK name in `column`; none when the query fails.
std::optional<std::size_t> count_accounts_named(db_connection* connection, login_column_kind column,
                                                const std::string& name);

// A new account as registration writes it: texts GBK, the hash as stored.
struct new_account {
    std::string user;
    std::string password_hash;
    std::string name;
    std::string yy;
    std::string channel;
    std::string staff_table;
};

// Adds the account with an empty status; true when the server accepted it.
bool insert_account(db_connection* connection, const new_account& account);

// The key by which the server compares user names (the collation of userer.user): names it
// holds equal ("Bob", "bob ") have one key. None when the server could not be asked.
std::optional<std::string> account_name_key(db_connection* connection, const std::string& name);

bool set_account_password_hash(db_connection* connection, std::int64_t id, const std::string& hash);
// Replaces the stored password by its hash, unless the row changed meanwhile.
bool replace_legacy_password(db_connection* connection, std::int64_t id, const std::string& stored,
                             const std::string& hash);

// Sets zhuangtai (GBK) of that account only; true when the statement ran and found the
// account.
bool set_account_status(db_connection* connection, std::int64_t id, const std::string& status);

// banquan of the account with this id (GBK); empty when there is no such row.
std::string account_staff_table(db_connection* connection, std::int64_t id);

// Whether some account owns this staff table; none when the query failed.
std::optional<bool> staff_table_has_account(db_connection* connection, const std::string& staff_table);

// userer.pass of the account with this id, as stored (UTF-8); empty when there is no such
// row, none when the query failed.
std::optional<std::string> account_stored_password(db_connection* connection, std::int64_t id);
