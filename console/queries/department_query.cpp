/*
 * Searches rows held in memory. search_column picks the column by its title, and
 * department_query_rows keeps each row whose cell there holds the text, numbering the kept rows
 * afresh.
 */
#include "queries/department_query.h"

#include "text/gbk_text.h"

namespace {

constexpr std::size_t copied_columns = 14;  // the row number, then the record's 13 values

}  // namespace

bool holds_ignoring_case(const std::string& text, const std::string& part) {
    // So an empty search text keeps only rows whose searched cell is not empty, and an empty
    // condition picks the first title that is not empty.
    if (part.empty())
        return !text.empty();
    return gbk_find(text, part, 0, true) != gbk_npos;
}

std::size_t search_column(const std::vector<std::string>& titles, const std::string& condition) {
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (holds_ignoring_case(titles[i], condition))
            return i;
    return 0;
}

std::vector<report_cells> department_query_rows(const std::vector<std::string>& titles,
                                                const std::vector<report_cells>& rows, const std::string& condition,
                                                const std::string& text) {
    const std::size_t column = search_column(titles, condition);
    std::vector<report_cells> found;
    for (const report_cells& row : rows) {
        // A row too short for the column counts as an empty cell, which no text holds.
        if (!holds_ignoring_case(column < row.size() ? row[column] : std::string(), text))
            continue;
        report_cells result(copied_columns);
        // Kept rows are numbered 1, 2, 3 whatever their place in the staff list.
        result[0] = std::to_string(found.size() + 1);
        for (std::size_t i = 1; i < copied_columns && i < row.size(); ++i)
            result[i] = row[i];
        found.push_back(std::move(result));
    }
    return found;
}
