#pragma once
// Pieces that the clock-in actions share: today's date in both stored forms, counting the
// rows of a test, and writing several statements as one transaction.

#include <QDateTime>

#include <cstddef>
#include <string>
#include <vector>

struct db_connection;

// A condition that matches either form in which today's duty date is stored: check-in
// and the console write it without leading zeros ("2024年3月5日"), a leave with them
// ("2024年03月05日"). `column` ends with its comparison, e.g. "值班日期 =". One comparison
// when both forms are the same text; "(a or b)" otherwise.
std::string either_duty_date(db_connection* connection, const std::string& column, const QDateTime& moment);

// Rows that a SELECT returns; a failed SELECT counts as none.
std::size_t count_rows(db_connection* connection, const std::string& statement);

// Runs the statements as one transaction that no other thread's statement can enter;
// true only when all ran and the transaction committed. On failure nothing stays written.
bool commit_together(db_connection* connection, const std::vector<std::string>& statements);
