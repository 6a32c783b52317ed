#include "signin/account_lookup.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "signin/password_hash.h"
#include "text/encoding.h"

std::vector<account_row> matching_accounts(db_connection* connection, login_column_kind column,
                                           const std::string& name, const std::string& password) {
    std::vector<account_row> matches;
    auto result = db_query(connection, "select *from userer where " +
                                           std::string(login_column_name(column)) + "=" +
                                           sql_value(connection, name));
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        account_row row;
        std::string status;
        if (!db_read_field(result, "id", row.id))
            continue;
        db_read_field(result, "pass", row.pass);
        db_read_field(result, "zhuangtai", status);
        row.status = utf8_to_gbk(status);
        if (password_matches(row.pass, password))
            matches.push_back(std::move(row));
    }
    db_free_result(result);
    return matches;
}

account_match match_account(db_connection* connection, const std::string& name,
                            const std::string& password) {
    account_match match;
    auto rows = matching_accounts(connection, login_column_kind::user, name, password);
    if (rows.empty()) {
        match.column = login_column_kind::yy;
        rows = matching_accounts(connection, login_column_kind::yy, name, password);
    }
    match.count = rows.size();
    if (rows.size() == 1)
        match.row = rows.front();
    return match;
}
