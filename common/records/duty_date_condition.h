#pragma once
// Attendance rows of one day carry the duty date in either of two forms: check-in and the
// console write it without leading zeros ("2024年3月5日"), a leave with them
// ("2024年03月05日"). Tests and updates of a day's rows accept both.

#include <QDateTime>

#include <string>

struct db_connection;

// `column` ends with its comparison, e.g. "值班日期 =". One comparison when both forms are
// the same text; "(a or b)" otherwise.
std::string either_duty_date(db_connection* connection, const std::string& column, const QDateTime& moment);

// The duty dates of a month in either form: `column` LIKE "2024年3月%" or "2024年03月%";
// one comparison for the months whose two forms are the same text. The caller reads the
// dates it gets as numbers, since the pattern lets anything follow the month.
std::string either_duty_month(db_connection* connection, const std::string& column, int year, int month);
