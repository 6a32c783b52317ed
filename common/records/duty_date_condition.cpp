#include "records/duty_date_condition.h"

#include "db/sql_quote.h"
#include "text/date_time_text.h"

std::string either_duty_date(db_connection* connection, const std::string& column, const QDateTime& moment) {
    const std::string plain = duty_date_text(moment.date());
    const std::string padded = padded_duty_date_text(moment);
    if (plain == padded)
        return column + sql_value(connection, plain);
    return "(" + column + sql_value(connection, plain) + " or " + column + sql_value(connection, padded) + ")";
}
