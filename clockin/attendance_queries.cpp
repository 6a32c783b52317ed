#include "attendance_queries.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "member_lookup.h"
#include "text/date_time_text.h"

std::string either_duty_date(db_connection* connection, const std::string& column, const QDateTime& moment) {
    const std::string plain = today_duty_date(moment);
    const std::string padded = padded_duty_date_text(moment);
    if (plain == padded)
        return column + sql_value(connection, plain);
    return "(" + column + sql_value(connection, plain) + " or " + column + sql_value(connection, padded) + ")";
}

std::size_t count_rows(db_connection* connection, const std::string& statement) {
    result_ptr rows = db_query(connection, statement);
    std::size_t count = db_row_count(rows);
    db_free_result(rows);
    return count;
}

bool commit_together(db_connection* connection, const std::vector<std::string>& statements) {
    // The whole transaction holds the connection: all threads of the program share its
    // one session, and a statement of another thread would otherwise become part of it.
    auto unit = db_lock(connection);
    if (!db_execute(connection, "START TRANSACTION"))
        return false;
    for (const std::string& statement : statements) {
        if (!db_execute(connection, statement)) {
            db_execute(connection, "ROLLBACK");
            return false;
        }
    }
    if (!db_execute(connection, "COMMIT")) {
        db_execute(connection, "ROLLBACK");
        return false;
    }
    return true;
}
