/*
 * Reads and writes table userer through the db helper layer. Lookups by a typed name compare the
 * login column with sql_text_equals, while each update is addressed by id through where_id. Result
 * rows are walked with db_read_field; status and staff table leave as GBK after conversion from
 * UTF-8, while pass stays as stored. A failed query shows up as nullopt or false, so callers can
 * tell it apart from an empty answer.
 */
#include "records/accounts.h"

#include "db/comparison_key.h"
#include "db/connection.h"
#include "db/query_helpers.h"
#include "db/sql_quote.h"
#include "db/text_condition.h"
#include "text/encoding.h"

namespace {

// The id is formatted as a number, so it needs no quoting: 42 gives " WHERE id = 42". The leading
// blank lets it follow a table name or a SET value directly.
std::string where_id(std::int64_t id) {
    return " WHERE id = " + std::to_string(id);
}

}  // namespace

std::string_view login_column_name(login_column_kind column) {
    // Only yy maps to "YY"; every other kind gives "user".
    return column == login_column_kind::yy ? "YY" : "user";
}

std::optional<std::vector<account_row>> accounts_by_name(db_connection* connection, login_column_kind column,
                                                         const std::string& name) {
    // The unit returned by db_lock lives until the function returns, so it covers both the query
    // and the reading of its rows.
    auto unit = db_lock(connection);
    auto result = db_query(connection, "select *from userer where " +
                                           sql_text_equals(connection, login_column_name(column), "=", name));
    std::vector<account_row> rows;
    // A `userer` in the 3-byte utf8 of older tables holds no name with a character beyond
    // U+FFFF, and the server refuses to compare one with it: no account has that name.
    if (!result && db_last_failure_is_incomparable_text(connection))
        return rows;
    if (!result)
        return std::nullopt;
    // A row whose id cannot be read is skipped, because every later change addresses the account
    // by its id.
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        account_row row;
        std::string status;
        if (!db_read_field(result, "id", row.id))
            continue;
        db_read_field(result, "pass", row.pass);
        std::string staff_table;
        db_read_field(result, "zhuangtai", status);
        db_read_field(result, "banquan", staff_table);
        // The server returns UTF-8; status and staff table are converted to GBK as account_row
        // promises, while pass keeps its stored bytes.
        row.status = utf8_to_gbk(status);
        row.staff_table = utf8_to_gbk(staff_table);
        rows.push_back(std::move(row));
    }
    db_free_result(result);
    return rows;
}

std::optional<std::size_t> count_accounts_named(db_connection* connection, login_column_kind column,
                                                const std::string& name) {
    auto result = db_query(connection, "select id from userer where " +
                                           sql_text_equals(connection, login_column_name(column), "=", name));
    if (!result)
        return std::nullopt;
    return db_row_count(result);
}

bool insert_account(db_connection* connection, const new_account& account) {
    // The database name is quoted as an identifier. The hash goes through sql_value_utf8 because
    // it is stored as it is, the GBK texts through sql_value, and zhuangtai is written as a
    // literal empty text.
    return db_execute(
        connection, "INSERT INTO " + sql_identifier(db_database_name(connection)) +
                        ".`userer` (`user`, `pass`, `name`, `YY`, `pingdao`, `zhuangtai`, `banquan`) VALUES (" +
                        sql_value(connection, account.user) + ", " + sql_value_utf8(connection, account.password_hash) +
                        ", " + sql_value(connection, account.name) + ", " + sql_value(connection, account.yy) + ", " +
                        sql_value(connection, account.channel) + ", '', " + sql_value(connection, account.staff_table) +
                        ");");
}

std::optional<std::string> account_name_key(db_connection* connection, const std::string& name) {
    return db_comparison_key(connection, "userer", "user", name);
}

bool set_account_password_hash(db_connection* connection, std::int64_t id, const std::string& hash) {
    return db_execute(connection, "UPDATE userer SET pass =" + sql_value_utf8(connection, hash) + where_id(id));
}

bool replace_legacy_password(db_connection* connection, std::int64_t id, const std::string& stored,
                             const std::string& hash) {
    // The extra condition on pass makes the update match only while the row still holds `stored`.
    // If another writer has already replaced it, the statement touches no row.
    return db_execute(connection, "UPDATE userer SET pass =" + sql_value_utf8(connection, hash) + where_id(id) +
                                      " AND " + sql_text_equals_utf8(connection, "pass", " = ", stored));
}

bool set_account_status(db_connection* connection, std::int64_t id, const std::string& status) {
    // The update runs through execute_on_some_row, the helper behind the header's promise that
    // finding no account gives false.
    return execute_on_some_row(connection,
                               "UPDATE userer SET zhuangtai =" + sql_value(connection, status) + where_id(id));
}

std::string account_staff_table(db_connection* connection, std::int64_t id) {
    // Only the first row's banquan is read; with no row the text stays empty and converts to an
    // empty GBK text.
    result_ptr result = db_query(connection, "SELECT * FROM userer" + where_id(id));
    std::string table;
    if (db_row_count(result) > 0)
        db_read_field(result, "banquan", table);
    db_free_result(result);
    return utf8_to_gbk(table);
}

std::optional<bool> staff_table_has_account(db_connection* connection, const std::string& staff_table) {
    // banquan is compared with plain = on the quoted GBK name, not through sql_text_equals.
    auto accounts = db_query(connection, "select id from userer where banquan=" + sql_value(connection, staff_table));
    if (!accounts)
        return std::nullopt;
    const bool owned = db_row_count(accounts) > 0;
    db_free_result(accounts);
    return owned;
}

std::optional<std::string> account_stored_password(db_connection* connection, std::int64_t id) {
    result_ptr result = db_query(connection, "SELECT pass FROM userer" + where_id(id));
    if (!result)
        return std::nullopt;
    std::string stored;
    // pass is the only selected column, so it is read by position 0.
    db_read_field_at(result, 0, stored);
    return stored;
}
