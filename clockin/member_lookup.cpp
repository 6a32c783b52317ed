#include "member_lookup.h"

#include "text/date_time_text.h"

#include <algorithm>
#include <optional>

namespace {

// The member's first row of each table of one batch, asked in one statement. None when
// the statement fails (a table of the batch lacks a column, say): then the batch is asked
// again table by table, so that one odd table does not hide the others.
std::optional<std::vector<std::optional<staff_row>>> first_rows_of_batch(db_connection* connection,
                                                                        const std::vector<std::string>& tables,
                                                                        const std::string& yy) {
    auto rows = member_rows_of_tables(connection, tables, yy);
    if (!rows)
        return std::nullopt;
    std::vector<std::optional<staff_row>> first_rows(tables.size());
    for (tagged_staff_row& tagged : *rows) {
        if (tagged.table_place >= first_rows.size() || first_rows[tagged.table_place])
            continue;  // only the first row the table gave is the member's row
        first_rows[tagged.table_place] = std::move(tagged.row);
    }
    return first_rows;
}

std::optional<staff_row> first_row_of(db_connection* connection, const std::string& table, const std::string& yy) {
    std::vector<staff_row> rows = member_rows(connection, table, yy);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

}  // namespace

bool find_member_table(db_connection* connection, const std::string& yy, const member_table_step& step,
                       std::size_t tables_per_query) {
    const std::vector<std::string> candidates = list_staff_tables(connection);
    tables_per_query = std::max<std::size_t>(tables_per_query, 1);
    bool found = false;
    for (std::size_t start = 0; start < candidates.size(); start += tables_per_query) {
        const std::vector<std::string> batch(
            candidates.begin() + start,
            candidates.begin() + std::min(candidates.size(), start + tables_per_query));
        std::optional<std::vector<std::optional<staff_row>>> rows;
        if (batch.size() > 1)
            rows = first_rows_of_batch(connection, batch, yy);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            std::optional<staff_row> member = rows ? std::move((*rows)[i]) : first_row_of(connection, batch[i], yy);
            if (!member)
                continue;
            found = true;
            if (!step(batch[i], *member))
                return true;
        }
    }
    return found;
}

std::string today_duty_date(const QDateTime& moment) {
    return duty_date_text(moment.date());
}

std::string today_duty_date() {
    return today_duty_date(current_date_time());
}
