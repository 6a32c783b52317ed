#pragma once
// The month grid of the attendance query window: one row per member (YY number) with an
// attended record in the month, "1" under each day the member attended, and the number of
// those days. Built from the month's records, which one statement reads.

#include "records/attendance.h"
#include "ui/report_list.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum grid_column : std::size_t {
    grid_nickname_column,
    grid_department_column,
    grid_position_column,
    grid_yy_column,
    grid_first_day_column,  // day d at d + 3
};
// Days 1 to 28 always have a column; "合计" follows the last day.
inline constexpr std::size_t grid_base_column_count = 33;

struct grid_month {
    int year = 0;
    int month = 0;
    int days() const;  // 28 to 31
};

// The 33 columns the grid starts with: the member's four, days 1 to 28, "合计".
std::vector<report_column> attendance_grid_columns();
// Gives the grid one column per day of a month of `days` days, "合计" staying last: the
// columns an earlier month added go, then days 29 to `days` come in before "合计".
void fit_day_columns(report_model& grid, int days);

// The month choices of a year, January first ("2024年1月" to "2024年12月"), and the month
// that a choice names (the number before "年", the one between "年" and "月").
std::vector<std::string> month_items(int year);
std::optional<grid_month> month_of_item(const std::string& item);

// The grid's rows for `month` from attended records (UTF-8, in the order they were added):
// only a record whose date reads as a day of that month counts, in either date form. A
// member's row stands where its first such record stands and shows the member's nickname,
// department, position and number from the newest; two records of one day are one day.
std::vector<report_cells> attendance_grid_rows(const std::vector<attendance_row>& records, const grid_month& month);
