/*
 * Stops and waits for the workers first, then marks the account offline even when some worker did
 * not end.
 */
#include "shutdown.h"

#include "account_table.h"
#include "platform/workers.h"

bool shut_down_console(db_connection* connection, std::int64_t account_id) {
    const bool all_ended = stop_all_workers();
    mark_account_offline(connection, account_id);
    return all_ended;
}
