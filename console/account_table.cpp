#include "account_table.h"

#include "records/accounts.h"
#include "signin/session.h"
#include "text/encoding.h"

std::string load_own_staff_table(session& signed_in) {
    if (signed_in.own_staff_table.empty())
        signed_in.own_staff_table = account_staff_table(signed_in.connection, signed_in.account.id);
    return signed_in.own_staff_table;
}

bool mark_account_offline(db_connection* connection, std::int64_t account_id) {
    return set_account_status(connection, account_id, "离线"_gbk);
}
