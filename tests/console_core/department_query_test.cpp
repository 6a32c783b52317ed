// "部门查询": the search over the staff list's rows, without a window.

#include "queries/department_query.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> gbk_titles() {
    std::vector<std::string> titles;
    for (const report_column& column : staff_list_columns())
        titles.push_back(column.title);
    return titles;
}

TEST(DepartmentQuerySearch, TheConditionChoosesTheFirstTitleHoldingIt) {
    const std::vector<std::string> titles = gbk_titles();
    const struct {
        const char* condition;
        std::size_t column;
    } cases[] = {
        {"昵称", 1},    {"部门", 2},    {"职位", 3},
        {"考核人", 10}, {"审核人", 10}, {"yy", 4},  // Latin letters in any case
        {"号", 0},                                  // "编号" comes before "YY号", "QQ号", "微信号", "手机号"
        {"", 0},                                    // held by every title: the first
        {"无此列", 0},                              // held by none: the row number
    };
    for (const auto& c : cases)
        EXPECT_EQ(search_column(titles, utf8_to_gbk(c.condition)), c.column) << c.condition;
    EXPECT_EQ(search_column({}, "x"), 0u);
}

TEST(DepartmentQuerySearch, CellsHoldTheTextIgnoringLatinCaseOnly) {
    const struct {
        const char* cell;
        const char* text;
        bool holds;
    } cases[] = {
        {"ABC", "abc", true},
        {"xAbcx", "abc", true},
        {"ab", "abc", false},
        {"技术部", "技术", true},
        {"技术部", "术部", true},
        {"技术部", "运营", false},
        {"x", "", true},
        {"", "", false},  // an empty text is in every cell that is not empty
        // a match never starts on a character's second byte: "獍" is 0xAB 0x48
        {"獍", "H", false},
        {"獍", "h", false},
        // characters beyond U+FFFF, and U+FFFD, are told apart; Latin case still is not
        {"管😀理𠀀", "😎理𠀁", false},
        {"管😀理𠀀", "😀理", true},
        {"a😀", "a\uFFFD", false},
        {"XY😀Z", "y😀z", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds_ignoring_case(utf8_to_gbk(c.cell), utf8_to_gbk(c.text)), c.holds) << c.cell << " / " << c.text;
}

// Staff rows of the staff layout, the row number first (UTF-8 values converted).
report_cells staff_cells(int number, const char* nickname, const char* department, const char* position,
                         const std::string& yy, const char* reviewer) {
    report_cells cells = {std::to_string(number),
                          utf8_to_gbk(nickname),
                          utf8_to_gbk(department),
                          utf8_to_gbk(position),
                          yy,
                          "qq" + yy,
                          "wx",
                          "139",
                          "08:00-12:00",
                          "2023年5月6日"_gbk,
                          utf8_to_gbk(reviewer),
                          "某地"_gbk,
                          "备注"_gbk,
                          "离线"_gbk};
    return cells;
}

TEST(DepartmentQuerySearch, MatchesAreNumberedFromOneAndCarryTheRowsValues) {
    const std::vector<report_cells> rows = {
        staff_cells(1, "ABC", "技术部", "主持", "1001", "张三"),
        staff_cells(2, "小红", "运营部", "管理", "1002", "李四"),
        staff_cells(3, "xAbcx", "技术部", "管理", "1003", ""),
        {"4", "abc"},  // a short row: the missing cells are empty
    };
    const auto found = department_query_rows(gbk_titles(), rows, "昵称"_gbk, "abc");
    ASSERT_EQ(found.size(), 3u);
    report_cells expected = rows[2];
    expected[0] = "2";
    EXPECT_EQ(found[1], expected);
    EXPECT_EQ(found[0][0], "1");
    EXPECT_EQ(found[2], (report_cells{"3", "abc", "", "", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_TRUE(department_query_rows(gbk_titles(), {}, "昵称"_gbk, "").empty());
}

}  // namespace
