#include "queries/attendance_grid.h"

#include "net/marker_text.h"
#include "text/duty_date_reading.h"
#include "text/encoding.h"
#include "text/text_utils.h"

#include <QDate>

#include <charconv>
#include <map>

namespace {

constexpr int fixed_days = 28;
const std::size_t total_column = grid_first_day_column + fixed_days;  // before days 29 to 31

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
    std::vector<report_column> columns = {
        {"昵称"_gbk, 50}, {"部门"_gbk, 50}, {"职位"_gbk, 50}, {"YY号"_gbk, 50}};
    for (int day = 1; day <= fixed_days; ++day)
        columns.push_back({std::to_string(day), day < 10 ? 20 : 30});
    columns.push_back({"合计"_gbk, 50});
    return columns;
}

void fit_day_columns(report_model& grid, int days) {
    while (grid.columns().size() > grid_base_column_count)
        grid.remove_column(total_column);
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
    if (!year || !month || !QDate(*year, *month, 1).isValid())
        return std::nullopt;
    return grid_month{*year, *month};
}

std::vector<report_cells> attendance_grid_rows(const std::vector<attendance_row>& records, const grid_month& month) {
    const int days = month.days();
    const std::size_t column_count = grid_first_day_column + static_cast<std::size_t>(days) + 1;
    std::vector<report_cells> rows;
    std::map<std::string, std::size_t> row_of_member;  // YY number (UTF-8) -> row
    for (const attendance_row& record : records) {
        const auto date = read_duty_date(utf8_to_gbk(record.duty_date));
        if (!date || date->year != month.year || date->month != month.month || date->day < 1 || date->day > days)
            continue;
        auto [at, added] = row_of_member.try_emplace(record.yy, rows.size());
        if (added)
            rows.emplace_back(column_count);
        report_cells& row = rows[at->second];
        // The records come oldest first: the newest one's values are the last written.
        row[grid_nickname_column] = utf8_to_gbk(record.nickname);
        row[grid_department_column] = utf8_to_gbk(record.department);
        row[grid_position_column] = utf8_to_gbk(record.position);
        row[grid_yy_column] = utf8_to_gbk(record.yy);
        row[grid_first_day_column + static_cast<std::size_t>(date->day) - 1] = "1";
    }
    for (report_cells& row : rows) {
        std::size_t attended = 0;
        for (std::size_t day = 0; day < static_cast<std::size_t>(days); ++day)
            attended += row[grid_first_day_column + day] == "1";
        row.back() = std::to_string(attended);
    }
    return rows;
}
