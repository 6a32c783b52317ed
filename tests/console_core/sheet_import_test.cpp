// Reading a staff workbook's rows into list rows: where a row starts, what a row with
// a blank first cell continues, and where the reading stops.

#include "excel/sheet_import.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// Counted as blank like a space: it can end the reading in an all-blank row, and it can make a
// first cell count as blank.
const std::string full_width_space = "\xA1\xA1";

struct sheet_case {
    const char* name;
    sheet_rows sheet;  // row 1 (titles) first
    std::vector<report_cells> expected;
};

// The number of titles sets how many columns are read, here 4; each result row has exactly that
// many cells.
TEST(SheetImport, RowsStartContinueAndStop) {
    const sheet_row titles = {"t1", "t2", "t3", "t4"};
    const sheet_case cases[] = {
        {"one row per sheet row, title row skipped",
         {titles, {"1", "a", "b", "c"}, {"2", "d", "", "f"}},
         {{"1", "a", "b", "c"}, {"2", "d", "", "f"}}},
        {"short sheet rows read as empty cells; cells past the titles are not read",
         {titles, {"1", "a"}, {"2", "d", "e", "f", "beyond"}},
         {{"1", "a", "", ""}, {"2", "d", "e", "f"}}},
        {"the first all-blank row ends the reading, whatever follows",
         {titles, {"1", "a"}, {"2", "b"}, {"3", "c"}, {" ", "", full_width_space, "  "}, {"5", "e"}},
         {{"1", "a", "", ""}, {"2", "b", "", ""}, {"3", "c", "", ""}}},
        {"a blank first cell continues the last row from its first non-blank cell on",
         {titles, {"1", "a", "b", "c"}, {"", "", "x", ""}, {"2", "d"}},
         {{"1", "a", "x", ""}, {"2", "d", "", ""}}},
        {"a first cell of blanks is blank too",
         {titles, {"1", "a", "b", "c"}, {full_width_space + " ", "y", "z", "w"}},
         {{"1", "y", "z", "w"}}},
        {"a continuation before any row goes nowhere; the next row still starts",
         {titles, {"", "x", "y", ""}, {"1", "a"}},
         {{"1", "a", "", ""}}},
        {"an empty column a imports nothing", {titles, {"", "x"}, {"", "y"}, {"", "z"}}, {}},
        {"titles only", {titles}, {}},
        {"nothing at all", {}, {}},
        {"a first cell of blanks around text starts a row, as written", {titles, {" 7 ", "a"}}, {{" 7 ", "a", "", ""}}},
    };
    // cells_of_rows places each row's cells; list_rows_of_sheet skips the title row and reads
    // titles.size() columns.
    for (const sheet_case& c : cases)
        EXPECT_EQ(list_rows_of_sheet(cells_of_rows(c.sheet), titles.size()), c.expected) << c.name;
}

TEST(SheetImport, ChineseTextIsKeptByteForByte) {
    const sheet_rows sheet = {{"编号"_gbk, "昵称"_gbk}, {"1", "小明"_gbk}, {"", "小红"_gbk}};
    // The second sheet row has a blank first cell, so its 小红 overwrites 小明 in row "1" instead of
    // starting a row.
    EXPECT_EQ(list_rows_of_sheet(cells_of_rows(sheet), 2), (std::vector<report_cells>{{"1", "小红"_gbk}}));
}

// Cells come in the order a file holds them: not always row by row, sometimes one place
// twice (the later counts), and a row without any cell is a blank row.
TEST(SheetImport, CellsInAnyOrder) {
    // add takes the column first and then the row. Row 1 holds the titles, row 2 gives "1" and "a"
    // (the later "a" replaces "first"), and row 3 gives "2" and "b". Row 4 has no cells, so it
    // ends the reading and row 5 is never read. Row 2 of column 3 lies past the two columns read.
    sheet_cells sheet;
    sheet.add(2, 3, "b");
    sheet.add(1, 1, "t1");
    sheet.add(1, 3, "2");
    sheet.add(1, 2, "1");
    sheet.add(2, 2, "first");
    sheet.add(2, 2, "a");
    sheet.add(1, 5, "after a row without cells");
    sheet.add(3, 2, "beyond the columns read");
    EXPECT_EQ(list_rows_of_sheet(sheet, 2), (std::vector<report_cells>{{"1", "a"}, {"2", "b"}}));
}

// Each refusal maps to its own text; only cannot_open appends the detail it carries.
TEST(SheetImport, WhyAWorkbookWasRefused) {
    const std::pair<office_result, const char*> cases[] = {
        {office_failure("x", office_error::not_a_workbook), "导入失败，不是excel工作簿"},
        {office_failure("x", office_error::password_protected), "导入失败，excel工作簿有密码保护"},
        {office_failure("x", office_error::damaged), "导入失败，excel工作簿已损坏"},
        {office_failure("x", office_error::cannot_open, "权限不够"), "导入失败，无法打开文件：权限不够"},
    };
    for (const auto& [read, text] : cases)
        EXPECT_EQ(gbk_to_utf8(import_failure_text(read)), text);
}

}  // namespace
