/*
 * Builds SQL conditions that match a duty date whether it is written with or without leading
 * zeros, and joins the two forms with or only when they differ.
 */
#include "records/duty_date_condition.h"

#include "db/sql_quote.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

std::string either_duty_date(db_connection* connection, const std::string& column, const QDateTime& moment) {
    const std::string plain = duty_date_text(moment.date());
    const std::string padded = padded_duty_date_text(moment);
    if (plain == padded)
        return column + sql_value(connection, plain);
    return "(" + column + sql_value(connection, plain) + " or " + column + sql_value(connection, padded) + ")";
}

std::string either_duty_month(db_connection* connection, const std::string& column, int year, int month) {
    const std::string year_text = std::to_string(year) + "年"_gbk;
    const std::string plain = std::to_string(month);
    // Only months 0 to 9 get a leading zero. Month 3 gives "3" and "03", so both LIKE patterns are
    // tried, while month 11 gives "11" twice and one LIKE is enough.
    const std::string padded = (month >= 0 && month < 10 ? "0" : "") + plain;
    const auto like = [&](const std::string& month_text) {
        return column + " LIKE " + sql_value(connection, year_text + month_text + "月%"_gbk);
    };
    if (plain == padded)
        return like(plain);
    return "(" + like(plain) + " or " + like(padded) + ")";
}
