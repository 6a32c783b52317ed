#include "member_lookup.h"

#include "db/read_pool.h"
#include "text/date_time_text.h"

#include <algorithm>
#include <optional>

namespace {

using first_rows = std::vector<std::optional<staff_row>>;

// The member's first row of each table of one batch. One statement finds the tables that
// hold the number from their index alone (less work per table for the server than reading
// rows); a second reads the rows of those few. None when a statement fails (a table
// of the batch lacks a column, or the session was lost): then the batch is asked again table
// by table, so that one odd table does not hide the others.
std::optional<first_rows> first_rows_of_batch(db_connection* session, const std::vector<std::string>& tables,
                                              const std::string& yy) {
    std::vector<std::size_t> places{0};  // a lone table is read at once
    if (tables.size() > 1) {
        auto holding_places = member_places_of_tables(session, tables, yy);
        if (!holding_places)
            return std::nullopt;
        places = std::move(*holding_places);
    }
    first_rows first(tables.size());
    if (places.empty())
        return first;
    std::vector<std::string> holding;
    for (std::size_t place : places)
        holding.push_back(tables[place]);
    auto rows = member_rows_of_tables(session, holding, yy);
    if (!rows)
        return std::nullopt;
    for (tagged_staff_row& tagged : *rows) {
        if (tagged.table_place >= holding.size())
            continue;
        std::optional<staff_row>& member = first[places[tagged.table_place]];
        if (!member)  // only the first row the table gave is the member's row
            member = std::move(tagged.row);
    }
    return first;
}

// A table that the server refuses to ask holds nobody; a table that got no answer leaves the
// whole batch unknown: none.
std::optional<first_rows> first_rows_one_by_one(db_connection* connection, const std::vector<std::string>& tables,
                                                const std::string& yy) {
    first_rows first(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        std::optional<std::vector<staff_row>> rows = member_rows(connection, tables[i], yy);
        if (!rows)
            return std::nullopt;
        if (!rows->empty())
            first[i] = std::move(rows->front());
    }
    return first;
}

}  // namespace

member_search find_member_table(db_connection* connection, read_pool* pool, const std::string& yy,
                                const member_table_step& step, std::size_t tables_per_query) {
    const std::optional<std::vector<std::string>> listed = list_staff_tables(connection);
    if (!listed)
        return member_search::failed;
    const std::vector<std::string>& candidates = *listed;
    tables_per_query = std::max<std::size_t>(tables_per_query, 1);
    std::vector<std::vector<std::string>> batches;
    for (std::size_t start = 0; start < candidates.size(); start += tables_per_query)
        batches.emplace_back(candidates.begin() + start,
                             candidates.begin() + std::min(candidates.size(), start + tables_per_query));

    std::vector<std::optional<first_rows>> answers(batches.size());
    auto ask = [&](db_connection* session, std::size_t batch) {
        answers[batch] = first_rows_of_batch(session, batches[batch], yy);
    };
    bool found = false;
    bool walk_on = true;
    bool unknown = false;
    auto take = [&](std::size_t batch) {
        std::optional<first_rows> answer =
            answers[batch] ? std::move(answers[batch]) : first_rows_one_by_one(connection, batches[batch], yy);
        if (!answer) {
            // Some tables were never asked: that the member is not among them is not known.
            unknown = true;
            walk_on = false;
            return false;
        }
        first_rows& members = *answer;
        for (std::size_t i = 0; i < members.size() && walk_on; ++i) {
            if (!members[i])
                continue;
            found = true;
            walk_on = step(batches[batch][i], *members[i]);
        }
        return walk_on;
    };
    if (pool) {
        pool->run_in_order(connection, batches.size(), ask, take);
    } else {
        for (std::size_t batch = 0; batch < batches.size() && walk_on; ++batch) {
            ask(connection, batch);
            take(batch);
        }
    }
    if (unknown)
        return member_search::failed;
    return found ? member_search::found : member_search::not_found;
}

member_search find_member_table(db_connection* connection, const std::string& yy, const member_table_step& step,
                                std::size_t tables_per_query) {
    return find_member_table(connection, shared_read_pool(connection), yy, step, tables_per_query);
}

std::string today_duty_date(const QDateTime& moment) {
    return duty_date_text(moment.date());
}

std::string today_duty_date() {
    return today_duty_date(current_date_time());
}
