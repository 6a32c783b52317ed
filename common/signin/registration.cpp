#include "signin/registration.h"

#include "db/connection.h"
#include "records/staff_tables.h"
#include "db/sql_quote.h"
#include "platform/random_text.h"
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

struct inserted_account {
    bool inserted = false;
    std::int64_t id = 0;  // 0 when it could not be read back
};

inserted_account insert_account(db_connection* connection, const registration_form& form,
                                const std::string& hash, const std::string& table) {
    const std::string statement =
        "INSERT INTO " + sql_identifier(db_database_name(connection)) +
        ".`userer` (`user`, `pass`, `name`, `YY`, `pingdao`, `zhuangtai`, `banquan`) VALUES (" +
        sql_value(connection, form.user) + ", " + sql_value_utf8(connection, hash) + ", " +
        sql_value(connection, form.name) + ", " + sql_value(connection, form.yy) + ", " +
        sql_value(connection, form.channel) + ", '', " + sql_value(connection, table) + ");";
    // The insert and the reading of its id stay together on the connection.
    auto unit = db_lock(connection);
    inserted_account account;
    account.inserted = db_execute(connection, statement);
    if (!account.inserted)
        return account;
    auto result = db_query(connection, "SELECT LAST_INSERT_ID()");
    db_read_field_at(result, 0, account.id);
    db_free_result(result);
    return account;
}

// Takes back an account row whose personnel table could not be made. Its table name was
// checked to be no other account's, so it identifies the row when the id is unknown.
void remove_account(db_connection* connection, const inserted_account& account,
                    const std::string& table) {
    if (account.id > 0)
        db_execute(connection, "DELETE FROM userer WHERE id = " +
                                   sql_value(connection, std::to_string(account.id)));
    else
        db_execute(connection, "DELETE FROM userer WHERE banquan = " + sql_value(connection, table));
}

}  // namespace

std::string random_staff_table_name() {
    return random_letters(10, 0);
}

bool staff_table_name_is_free(db_connection* connection, const std::string& name) {
    auto tables = db_query(connection, "SHOW TABLES FROM " + sql_identifier(db_database_name(connection)) +
                                           " LIKE " + sql_value(connection, name));
    auto accounts = db_query(connection, "select id from userer where banquan=" + sql_value(connection, name));
    bool free = tables && accounts && db_row_count(tables) == 0 && db_row_count(accounts) == 0;
    db_free_result(tables);
    db_free_result(accounts);
    return free;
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

    inserted_account account = insert_account(connection, form, hash, table);
    if (!account.inserted)
        return registration_outcome::failed;
    if (!db_execute(connection, create_staff_table_statement(table))) {
        // An account without its personnel table is of no use: take it back.
        remove_account(connection, account, table);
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
