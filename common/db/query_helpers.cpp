#include "db/query_helpers.h"

#include "db/connection.h"

std::size_t count_rows(db_connection* connection, const std::string& statement) {
    result_ptr rows = db_query(connection, statement);
    std::size_t count = db_row_count(rows);
    db_free_result(rows);
    return count;
}

bool execute_on_some_row(db_connection* connection, const std::string& statement) {
    // The statement and the reading of its count stay together on the connection.
    auto unit = db_lock(connection);
    return db_execute(connection, statement) && db_affected_rows(connection) > 0;
}
