#pragma once
// What the tests of the month grid share: its titles and its rows as the grid shows them
// (UTF-8).

#include "models/report_model.h"
#include "text/encoding.h"

#include <string>
#include <vector>

// The grid's titles (UTF-8).
inline std::vector<std::string> titles_of(const report_model& grid) {
    std::vector<std::string> titles;
    for (const std::string& title : grid.titles())
        titles.push_back(gbk_to_utf8(title));
    return titles;
}

// "昵称" ... "YY号", days 1 to `days`, "合计".
inline std::vector<std::string> grid_titles(int days) {
    std::vector<std::string> titles = {"昵称", "部门", "职位", "YY号"};
    for (int day = 1; day <= days; ++day)
        titles.push_back(std::to_string(day));
    titles.push_back("合计");
    return titles;
}

// A grid row (UTF-8): the member's four values, the attended days, the total.
inline std::vector<std::string> grid_row(const std::vector<std::string>& member, const std::vector<int>& days,
                                         int days_in_month) {
    std::vector<std::string> row = member;
    row.resize(4 + static_cast<std::size_t>(days_in_month) + 1);
    for (int day : days)
        row[static_cast<std::size_t>(day) + 3] = "1";
    row.back() = std::to_string(days.size());
    return row;
}
