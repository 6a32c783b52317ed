/*
 * Looks rows up by name in one column, keeps those whose stored password matches, and lets
 * match_account pick the column, user name first, then YY number, recording the column, match
 * count and single row in account_match.
 */
#include "signin/account_lookup.h"

#include "signin/password_hash.h"

std::optional<std::vector<account_row>> matching_accounts(db_connection* connection, login_column_kind column,
                                                          const std::string& name, const std::string& password) {
    std::optional<std::vector<account_row>> rows = accounts_by_name(connection, column, name);
    if (!rows)
        return std::nullopt;
    std::vector<account_row> matches;
    // The rows are moved out, since the look-up's result is not used afterwards.
    for (account_row& row : *rows)
        if (password_matches(row.pass, password))
            matches.push_back(std::move(row));
    return matches;
}

account_match match_account(db_connection* connection, const std::string& name, const std::string& password) {
    account_match match;
    auto rows = matching_accounts(connection, login_column_kind::user, name, password);
    if (!rows || rows->empty()) {
        // A failed look-up by user name could have hidden a match there: the YY number
        // must not answer in its place.
        if (!rows) {
            match.answered = false;
            return match;
        }
        // Reached only when the user-name look-up answered with no matching row; column then names
        // the YY column even if it too finds none.
        match.column = login_column_kind::yy;
        rows = matching_accounts(connection, login_column_kind::yy, name, password);
        if (!rows) {
            match.answered = false;
            return match;
        }
    }
    // For example, no user-name match and two YY matches give column yy, count 2 and no row.
    match.count = rows->size();
    if (rows->size() == 1)
        match.row = rows->front();
    return match;
}
