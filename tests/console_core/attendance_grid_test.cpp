// The month grid of "考勤查询": its day columns, its months, and its rows built from the
// account's attended records.

#include "queries/attendance_grid.h"

#include "attendance_grid_rows.h"
#include "office_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(AttendanceGridColumns, DayColumnsComeAndGoBeforeTheTotal) {
    // The grid starts at 28 days: four member columns, days 1 to 28 and the total, 33 columns in
    // all.
    report_model grid(attendance_grid_columns(), false);
    ASSERT_EQ(titles_of(grid), grid_titles(28));
    std::vector<int> widths;
    for (const report_column& column : grid.columns())
        widths.push_back(column.width);
    // Widths are 50 for each member column, 20 for days 1 to 9, 30 for days 10 to 28 and 50 for
    // the total: 4 + 9 + 19 + 1 = 33.
    std::vector<int> expected = {50, 50, 50, 50};
    expected.insert(expected.end(), 9, 20);
    expected.insert(expected.end(), 19, 30);
    expected.push_back(50);
    EXPECT_EQ(widths, expected);

    // A row of 33 cells, so the day columns are fitted while the grid holds data.
    grid.append_row(report_cells(33, "x"));
    // Months grow to 30 and 31 days, shrink to 28, then grow again; day d sits at column d + 3, so
    // the last day of a 31-day month is column 34, width 30.
    for (int days : {30, 31, 28, 29, 31, 30}) {
        fit_day_columns(grid, days);
        EXPECT_EQ(titles_of(grid), grid_titles(days)) << days;
        EXPECT_EQ(grid.columns()[static_cast<std::size_t>(days) + 3].width, 30) << days;
        EXPECT_EQ(grid.columns().back().width, 50) << days;
    }
}

TEST(AttendanceGridMonths, TheYearsTwelveMonthsAndTheMonthAChoiceNames) {
    const std::vector<std::string> items = month_items(2024);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(gbk_to_utf8(items.front()), "2024年1月");
    EXPECT_EQ(gbk_to_utf8(items.back()), "2024年12月");
    const struct {
        const char* item;
        int year, month, days;
    } cases[] = {
        {"2024年2月", 2024, 2, 29},   {"2023年2月", 2023, 2, 28}, {"2024年4月", 2024, 4, 30},
        {"2024年12月", 2024, 12, 31}, {"1900年2月", 1900, 2, 28}, {"2000年2月", 2000, 2, 29},
    };
    for (const auto& c : cases) {
        // 1900 is no leap year though divisible by 4, while 2000 is, being divisible by 400; the
        // item is converted to GBK before it is read.
        const auto month = month_of_item(utf8_to_gbk(c.item));
        ASSERT_TRUE(month) << c.item;
        EXPECT_EQ(month->year, c.year);
        EXPECT_EQ(month->month, c.month);
        EXPECT_EQ(month->days(), c.days) << c.item;
    }
    // Empty text, a year alone, month 13, a missing year and the dash form name no month.
    for (const char* none : {"", "2024年", "2024年13月", "年3月", "2024-03"})
        EXPECT_FALSE(month_of_item(utf8_to_gbk(none))) << none;
}

// Position is always "主持", so the rows below differ only in what each call passes.
attended_member member(const std::string& key, const std::string& yy, const std::string& nickname = "小明",
                       const std::string& department = "技术部") {
    return {.member_key = key, .nickname = nickname, .department = department, .position = "主持", .yy = yy};
}

TEST(AttendanceGridRows, EveryMemberWithTheDaysOfTheMonthCountedOnce) {
    // Rows follow the members' order, one per key: the second k1 entry, with "1001 " and another
    // nickname, adds no row and changes none of the first entry's values.
    const std::vector<attended_member> members = {
        member("k1", "1001", "甲", "新部门"),
        member("k2", "1002"),
        member("k3", "1003"),  // another member, the same nickname
        member("k4", "1004", "待获取"),
        member("k5", "1005", "待获取"),
        member("k6", "1006", "丙"),       // no record in March
        member("k1", "1001 ", "甲重复"),  // the same member again: its first place stands
    };
    // Both "3月5日" and "03月06日" forms count; the 5th recorded twice counts once, so k1 totals 3
    // (days 5, 12, 20); other months and years, day 32, a non-numeric day and the unlisted k9 add
    // nothing.
    const std::vector<attended_day> days = {
        {"k1", "2024年3月5日"},  {"k2", "2024年03月06日"}, {"k1", "2024年03月12日"},
        {"k3", "2024年3月6日"},  {"k1", "2024年3月5日"},  // a second record of the 5th
        {"k1", "2024年4月5日"},                           // another month
        {"k1", "2023年3月7日"},                           // another year
        {"k1", "2024年3月32日"},                          // no day of March
        {"k1", "2024年3月x日"},                           // no date
        {"k4", "2024年3月1日"},  {"k5", "2024年3月31日"},  {"k1", "2024年3月20日"},
        {"k9", "2024年3月9日"},  // a member the list does not hold
    };
    const grid_month march{2024, 3};
    EXPECT_EQ(utf8_rows(attendance_grid_rows(members, days, march)),
              (std::vector<std::vector<std::string>>{
                  grid_row({"甲", "新部门", "主持", "1001"}, {5, 12, 20}, 31),
                  grid_row({"小明", "技术部", "主持", "1002"}, {6}, 31),
                  grid_row({"小明", "技术部", "主持", "1003"}, {6}, 31),
                  grid_row({"待获取", "技术部", "主持", "1004"}, {1}, 31),
                  grid_row({"待获取", "技术部", "主持", "1005"}, {31}, 31),
                  grid_row({"丙", "技术部", "主持", "1006"}, {}, 31),
              }));
    // A month with fewer records: every member still has a row.
    EXPECT_EQ(utf8_rows(attendance_grid_rows(members, days, {2024, 4})),
              (std::vector<std::vector<std::string>>{
                  grid_row({"甲", "新部门", "主持", "1001"}, {5}, 30),
                  grid_row({"小明", "技术部", "主持", "1002"}, {}, 30),
                  grid_row({"小明", "技术部", "主持", "1003"}, {}, 30),
                  grid_row({"待获取", "技术部", "主持", "1004"}, {}, 30),
                  grid_row({"待获取", "技术部", "主持", "1005"}, {}, 30),
                  grid_row({"丙", "技术部", "主持", "1006"}, {}, 30),
              }));
    // Without members there are no rows, whatever days are recorded.
    EXPECT_TRUE(attendance_grid_rows({}, days, march).empty());
}

TEST(AttendanceGridRows, FebruaryHasItsDaysOfTheYear) {
    const std::vector<attended_member> members = {member("k1", "1001"), member("k2", "1002")};
    // "2023年2月29日" is no day of February 2023, so k2 counts only the 28th there; in 2024's grid k2
    // has nothing, its records being of 2023.
    const std::vector<attended_day> days = {{"k1", "2024年2月29日"}, {"k2", "2023年2月29日"}, {"k2", "2023年2月28日"}};
    EXPECT_EQ(utf8_rows(attendance_grid_rows(members, days, {2024, 2})),
              (std::vector<std::vector<std::string>>{grid_row({"小明", "技术部", "主持", "1001"}, {29}, 29),
                                                     grid_row({"小明", "技术部", "主持", "1002"}, {}, 29)}));
    EXPECT_EQ(utf8_rows(attendance_grid_rows(members, days, {2023, 2})),
              (std::vector<std::vector<std::string>>{grid_row({"小明", "技术部", "主持", "1001"}, {}, 28),
                                                     grid_row({"小明", "技术部", "主持", "1002"}, {28}, 28)}));
}

}  // namespace
