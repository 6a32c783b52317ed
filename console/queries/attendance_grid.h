#pragma once
// The month grid of the attendance query window: one row per member (YY number) with an
// attended record of the account, "1" under each day of the month the member attended, and
// the number of those days, 0 for a member who came on none. Built from two statements: the
// account's members and the month's records.

#include "models/report_model.h"
#include "records/attendance.h"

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

// The grid's rows for `month`: one per member, in the members' order, showing the
// member's values; a day counts when one of the member's `days` reads as a day of that
// month, in either date form; two records of one day are one day. Days of no listed
// member are left out.
std::vector<report_cells> attendance_grid_rows(const std::vector<attended_member>& members,
                                               const std::vector<attended_day>& days, const grid_month& month);

// The grid of `owner_table` (GBK) for `month`, read from the server; none when a query
// fails.
std::optional<std::vector<report_cells>> query_attendance_grid(db_connection* connection,
                                                               const std::string& owner_table, const grid_month& month);
