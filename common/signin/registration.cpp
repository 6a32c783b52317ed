#include "signin/registration.h"

#include "db/connection.h"
#include "db/table_exists.h"
#include "platform/random_text.h"
#include "records/accounts.h"
#include "records/staff_tables.h"
#include "signin/account_lookup.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

namespace {

// Enough draws that a free name turns up unless the database is broken.
constexpr int table_name_draws = 20;

std::string draw_free_table_name(db_connection* connection, const table_name_source& draw_name) {
    for (int draw = 0; draw < table_name_draws; ++draw) {
        std::string name = draw_name();
        if (has_staff_table_name_form(name) && staff_table_name_is_free(connection, name))
            return name;
    }
    return {};
}

bool account_exists(db_connection* connection, const registration_form& form) {
    return matching_accounts(connection, login_column_kind::user, form.user, form.password).size() == 1 ||
           matching_accounts(connection, login_column_kind::yy, form.user, form.password).size() == 1;
}

}  // namespace

std::string random_staff_table_name() {
    return random_letters(10, 0);
}

bool staff_table_name_is_free(db_connection* connection, const std::string& name) {
    const std::optional<bool> table = db_table_exists(connection, name);
    const std::optional<bool> owned = staff_table_has_account(connection, name);
    return table && owned && !*table && !*owned;
}

registration_outcome register_new_account(db_connection* connection, const registration_form& form,
                                          const table_name_source& draw_name) {
    if (form.password != form.password_again)
        return registration_outcome::passwords_differ;
    if (account_exists(connection, form))
        return registration_outcome::already_exists;

    const std::string table = draw_free_table_name(connection, draw_name);
    const std::string hash = hash_password(form.password);
    if (table.empty() || hash.empty())
        return registration_outcome::failed;

    inserted_account account =
        insert_account(connection, {form.user, hash, form.name, form.yy, form.channel, table});
    if (!account.inserted)
        return registration_outcome::failed;
    if (!db_execute(connection, create_staff_table_statement(table))) {
        // An account without its personnel table is of no use: take it back. Its table name
        // was checked to be no other account's, so it names the row when the id is unknown.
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
    case registration_outcome::already_exists:
        return "已有这个用户"_gbk;
    case registration_outcome::failed:
        break;
    }
    return "注册失败"_gbk;
}
