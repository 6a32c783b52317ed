/*
 * Builds a session by reading the account's staff table by its id, and gates work that needs that
 * table on its being there, logging the refused work otherwise.
 */
#include "signin/session.h"

#include "platform/logging.h"
#include "records/accounts.h"

session signed_in_session(db_connection* connection, const signed_in_account& account) {
    return {connection, account, account_staff_table(connection, account.id)};
}

bool has_staff_table_for(const session& signed_in, const char* work) {
    if (!signed_in.own_staff_table.empty())
        return true;
    qCWarning(log_signin, "%s failed: the signed-in account has no staff table", work);
    return false;
}
