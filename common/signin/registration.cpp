#include "signin/registration.h"

#include "db/connection.h"
#include "db/table_exists.h"
#include "platform/logging.h"
#include "platform/random_text.h"
#include "records/accounts.h"
#include "records/staff_tables.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

#include <optional>

namespace {

// Enough draws that a free name turns up unless the database is broken.
constexpr int table_name_draws = 20;

// True when no table of the database and no account's banquan has this name yet; none
// when the server could not be asked.
std::optional<bool> staff_table_name_is_free(db_connection* connection, const std::string& name) {
    const std::optional<bool> table = db_table_exists(connection, name);
    if (!table)
        return std::nullopt;
    const std::optional<bool> owned = staff_table_has_account(connection, name);
    if (!owned)
        return std::nullopt;
    return !*table && !*owned;
}

// A free name, or empty when none was found or the server stopped answering (no point in
// asking it twenty times more).
std::string draw_free_table_name(db_connection* connection, const table_name_source& draw_name) {
    for (int draw = 0; draw < table_name_draws; ++draw) {
        std::string name = draw_name();
        if (!has_staff_table_name_form(name))
            continue;
        const std::optional<bool> free = staff_table_name_is_free(connection, name);
        if (!free)
            return {};
        if (*free)
            return name;
    }
    return {};
}

// Whether an account has the name as its user name or its YY number (sign-in tries both);
// none when the server could not be asked.
std::optional<bool> name_is_taken(db_connection* connection, const std::string& name) {
    for (login_column_kind column : {login_column_kind::user, login_column_kind::yy}) {
        const std::optional<std::size_t> count = count_accounts_named(connection, column, name);
        if (!count)
            return std::nullopt;
        if (*count > 0)
            return true;
    }
    return false;
}

}  // namespace

std::string random_staff_table_name() {
    return random_letters(10, 0);
}

registration_outcome register_new_account(db_connection* connection, const registration_form& form,
                                          const table_name_source& draw_name) {
    if (form.password != form.password_again)
        return registration_outcome::passwords_differ;
    if (form.user.empty())
        return registration_outcome::user_name_missing;
    if (form.password.empty())
        return registration_outcome::password_missing;
    const std::optional<bool> taken = name_is_taken(connection, form.user);
    if (!taken)
        return registration_outcome::failed;
    if (*taken)
        return registration_outcome::already_exists;

    const std::string table = draw_free_table_name(connection, draw_name);
    if (table.empty()) {
        qCWarning(log_signin, "registration failed: no free name found for the account's staff table");
        return registration_outcome::failed;
    }
    const std::string hash = hash_password(form.password);
    if (hash.empty())
        return registration_outcome::failed;

    inserted_account account = insert_account(connection, {form.user, hash, form.name, form.yy, form.channel, table});
    if (!account.inserted)
        return registration_outcome::failed;
    if (!db_execute(connection, create_staff_table_statement(table))) {
        // An account without its staff table is of no use: take it back. Its table name
        // was checked to be no other account's, so it names the row when the id is unknown.
        qCWarning(log_signin, "registration failed: the account's staff table was not made");
        if (account.id > 0)
            delete_account(connection, account.id);
        else
            delete_account_of_staff_table(connection, table);
        return registration_outcome::failed;
    }
    return registration_outcome::registered;
}

std::string registration_message(registration_outcome outcome) {
    switch (outcome) {
    case registration_outcome::registered:
        return "注册成功"_gbk;
    case registration_outcome::passwords_differ:
        return "两次密码不一样！"_gbk;
    case registration_outcome::user_name_missing:
        return "请输入用户名！"_gbk;
    case registration_outcome::password_missing:
        return "请输入密码！"_gbk;
    case registration_outcome::already_exists:
        return "已有这个用户"_gbk;
    case registration_outcome::failed:
        break;
    }
    return "注册失败"_gbk;
}
