#include "signin/session.h"

#include "records/accounts.h"

session signed_in_session(db_connection* connection, const signed_in_account& account) {
    return {connection, account, account_staff_table(connection, account.id)};
}
