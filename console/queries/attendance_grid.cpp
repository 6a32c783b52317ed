/*
 * Builds the attendance month grid: its columns, the month choices and the rows.
 * attendance_grid_rows gives each distinct member key a row with the member's four values, puts
 * "1" under every day of the month that one of the member's records reads as, then writes the
 * count into the last cell. The row width (member cells, one per day, total) is the column count
 * that fit_day_columns gives the grid for the same month.
 */
#include "queries/attendance_grid.h"

#include "net/marker_text.h"
#include "text/duty_date_reading.h"
#include "text/encoding.h"
#include "text/text_utils.h"

#include <QDate>

#include <charconv>
#include <unordered_map>

namespace {

constexpr int fixed_days = 28;
// Index 32 (four member columns plus 28 days): where "合计" sits in the base layout, and where day
// 29 sits once it is added.
const std::size_t total_column = grid_first_day_column + fixed_days;  // before days 29 to 31

// Reads the whole text as an int: "12" gives 12, while "", "12a" or " 12" give none.
std::optional<int> number_of(const std::string& text) {
    int value = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

int grid_month::days() const {
    return QDate(year, month, 1).daysInMonth();
}

std::vector<report_column> attendance_grid_columns() {
    std::vector<report_column> columns = {{"昵称"_gbk, 50}, {"部门"_gbk, 50}, {"职位"_gbk, 50}, {"YY号"_gbk, 50}};
    for (int day = 1; day <= fixed_days; ++day)
        columns.push_back({std::to_string(day), day < 10 ? 20 : 30});
    columns.push_back({"合计"_gbk, 50});
    return columns;
}

void fit_day_columns(report_model& grid, int days) {
    // Removing at index 32 drops day 29, then day 30, and so on, until 33 columns are left with
    // "合计" back at 32.
    while (grid.columns().size() > grid_base_column_count)
        grid.remove_column(total_column);
    // For 31 days, "29" goes in at 32, "30" at 33 and "31" at 34, each before "合计", which ends at
    // 35; a 28-day month adds none.
    for (int extra = 1; extra <= days - fixed_days; ++extra)
        grid.insert_column(total_column - 1 + static_cast<std::size_t>(extra),
                           {std::to_string(fixed_days + extra), 30});
}

std::vector<std::string> month_items(int year) {
    std::vector<std::string> items;
    for (int month = 1; month <= 12; ++month)
        items.push_back(std::to_string(year) + "年"_gbk + std::to_string(month) + "月"_gbk);
    return items;
}

std::optional<grid_month> month_of_item(const std::string& item) {
    const auto year = number_of(text_before_separator(item, "年"_gbk));
    const auto month = number_of(text_between_markers(item, "年"_gbk, "月"_gbk));
    // Day 1 only tests year and month: "2024年13月" parses but is refused here.
    if (!year || !month || !QDate(*year, *month, 1).isValid())
        return std::nullopt;
    return grid_month{*year, *month};
}

std::vector<report_cells> attendance_grid_rows(const std::vector<attended_member>& members,
                                               const std::vector<attended_day>& days, const grid_month& month) {
    const int days_in_month = month.days();
    // Same width as fit_day_columns gives: 4 + 31 + 1 = 36 cells for a 31-day month, the total
    // last.
    const std::size_t column_count = grid_first_day_column + static_cast<std::size_t>(days_in_month) + 1;
    std::vector<report_cells> rows;
    rows.reserve(members.size());
    std::unordered_map<std::string, std::size_t> row_of_member;
    for (const attended_member& member : members) {
        // A repeated member key keeps its first row and adds no second one.
        if (!row_of_member.try_emplace(member.member_key, rows.size()).second)
            continue;
        report_cells& row = rows.emplace_back(column_count);
        row[grid_nickname_column] = utf8_to_gbk(member.nickname);
        row[grid_department_column] = utf8_to_gbk(member.department);
        row[grid_position_column] = utf8_to_gbk(member.position);
        row[grid_yy_column] = utf8_to_gbk(member.yy);
    }
    for (const attended_day& day : days) {
        const auto at = row_of_member.find(day.member_key);
        if (at == row_of_member.end())  // first recorded after the members were read
            continue;
        const auto date = read_duty_date(utf8_to_gbk(day.duty_date));
        // Records of another month or without a readable date are skipped; a second record of the
        // same day sets the same "1" again.
        if (!date || date->year != month.year || date->month != month.month || date->day < 1 ||
            date->day > days_in_month)
            continue;
        rows[at->second][grid_first_day_column + static_cast<std::size_t>(date->day) - 1] = "1";
    }
    for (report_cells& row : rows) {
        std::size_t attended = 0;
        for (std::size_t day = 0; day < static_cast<std::size_t>(days_in_month); ++day)
            attended += row[grid_first_day_column + day] == "1";
        // Counts only the "1" cells, so the total is 0 to days_in_month.
        row.back() = std::to_string(attended);
    }
    return rows;
}

std::optional<std::vector<report_cells>> query_attendance_grid(db_connection* connection,
                                                               const std::string& owner_table,
                                                               const grid_month& month) {
    // Members are read before days; either statement failing gives none rather than a partial
    // grid.
    auto members = attended_members(connection, owner_table);
    if (!members)
        return std::nullopt;
    auto days = attended_days_of_month(connection, owner_table, month.year, month.month);
    if (!days)
        return std::nullopt;
    return attendance_grid_rows(*members, *days, month);
}
