/*
 * Marks one account offline by writing the GBK status "离线".
 */
#include "account_table.h"

#include "records/accounts.h"
#include "text/encoding.h"

bool mark_account_offline(db_connection* connection, std::int64_t account_id) {
    return set_account_status(connection, account_id, "离线"_gbk);
}
