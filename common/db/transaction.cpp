/*
 * Runs a unit of statements as one database transaction under the connection's lock.
 * db_transaction does the work and reports how it ended. Both db_run_in_transaction forms reduce
 * that to committed or not; the statement-list form wraps its list in a unit that stops at the
 * first failing statement.
 */
#include "db/transaction.h"

#include "db/connection.h"

transaction_end db_transaction(db_connection* connection, const std::function<bool()>& unit) {
    auto lock = db_lock(connection);
    if (!db_execute(connection, "START TRANSACTION"))
        return transaction_end::rolled_back;
    // From here on the statements belong to this session's transaction.
    db_session_pin same_session(connection);
    if (!unit()) {
        db_execute(connection, "ROLLBACK");
        return transaction_end::rolled_back;
    }
    // A failed COMMIT still gets a ROLLBACK, but the result is commit_unconfirmed, because the
    // server may have written the commit before the failure reached us.
    if (!db_execute(connection, "COMMIT")) {
        db_execute(connection, "ROLLBACK");
        return transaction_end::commit_unconfirmed;
    }
    return transaction_end::committed;
}

bool db_run_in_transaction(db_connection* connection, const std::function<bool()>& unit) {
    return db_transaction(connection, unit) == transaction_end::committed;
}

bool db_run_in_transaction(db_connection* connection, const std::vector<std::string>& statements) {
    return db_run_in_transaction(connection, std::function<bool()>([&] {
                                     for (const std::string& statement : statements)
                                         if (!db_execute(connection, statement))
                                             return false;
                                     return true;
                                 }));
}
