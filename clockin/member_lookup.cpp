#include "member_lookup.h"

#include "records/staff_tables.h"
#include "db/sql_quote.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <algorithm>
#include <optional>

namespace {

// One table at a time: "select *from t where YY号='n'".
result_ptr member_rows_of(db_connection* connection, const std::string& table, const std::string& yy) {
    return db_query(connection, "select *from " + sql_identifier(table) + " where YY号=" + sql_value(connection, yy));
}

// The member's first row of each table of one batch, asked in one statement: the tables'
// SELECTs joined by UNION ALL, each row tagged with its table's place in the batch. None
// when the statement fails (a table of the batch lacks a column, say): then the batch is
// asked again table by table, so that one odd table does not hide the others.
std::optional<std::vector<result_ptr>> member_rows_of_batch(db_connection* connection,
                                                           const std::vector<std::string>& tables,
                                                           const std::string& yy) {
    std::string columns;
    for (std::string_view column : staff_columns)
        columns += ", `" + std::string(column) + "`";
    const std::string number = sql_value(connection, yy);
    std::string statement;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (i)
            statement += " UNION ALL ";
        statement += "SELECT " + std::to_string(i) + " AS `batch_place`" + columns + " FROM " +
                     sql_identifier(tables[i]) + " WHERE `YY号`=" + number;
    }
    result_ptr rows = db_query(connection, statement);
    if (!rows)
        return std::nullopt;

    std::vector<result_ptr> first_rows(tables.size());
    for (const auto& row : rows->rows) {
        std::size_t place = std::stoul(row.at(0));
        if (place >= first_rows.size() || first_rows[place])
            continue;  // only the first row the table gave is the member's row
        auto member = std::make_unique<result_set>();
        member->columns.assign(staff_columns.begin(), staff_columns.end());
        member->rows.emplace_back(row.begin() + 1, row.end());
        first_rows[place] = std::move(member);
    }
    return first_rows;
}

}  // namespace

std::vector<std::string> staff_table_candidates(db_connection* connection) {
    std::vector<std::string> candidates;
    result_ptr tables = db_query(connection, "SHOW TABLES FROM " + sql_identifier(db_database_name(connection)));
    for (std::size_t i = 0, n = db_row_count(tables); i < n; ++i, db_next_row(tables)) {
        std::string name;
        db_read_field_at(tables, 0, name);
        if (is_staff_table(name))
            candidates.push_back(utf8_to_gbk(name));
    }
    db_free_result(tables);
    return candidates;
}

bool find_member_table(db_connection* connection, const std::string& yy, const member_table_step& step,
                       std::size_t tables_per_query) {
    const std::vector<std::string> candidates = staff_table_candidates(connection);
    tables_per_query = std::max<std::size_t>(tables_per_query, 1);
    bool found = false;
    for (std::size_t start = 0; start < candidates.size(); start += tables_per_query) {
        const std::vector<std::string> batch(
            candidates.begin() + start,
            candidates.begin() + std::min(candidates.size(), start + tables_per_query));
        std::optional<std::vector<result_ptr>> rows;
        if (batch.size() > 1)
            rows = member_rows_of_batch(connection, batch, yy);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            result_ptr member = rows ? std::move((*rows)[i]) : member_rows_of(connection, batch[i], yy);
            if (db_row_count(member) == 0)
                continue;
            found = true;
            if (!step(batch[i], member))
                return true;
        }
    }
    return found;
}

std::string member_field(const result_ptr& member_row, std::string_view utf8_column) {
    std::string value;
    db_read_field(member_row, utf8_column, value);
    return value;
}

std::string today_duty_date(const QDateTime& moment) {
    return duty_date_text(moment.date());
}

std::string today_duty_date() {
    return today_duty_date(current_date_time());
}
