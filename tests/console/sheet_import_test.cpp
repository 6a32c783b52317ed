// Reading a personnel workbook's rows into list rows: where a row starts, what a row with
// a blank first cell continues, and where the reading stops.

#include "excel/sheet_import.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// The two-byte value counts as blank to the import: the third case's all-blank row and the fifth
// case's first cell both rely on that.
const std::string full_width_space = "\xA1\xA1";

// One table case: the sheet as rows of cells with the titles first, and the list rows the import
// must produce from it; the name is printed when a case fails.
struct sheet_case {
    const char* name;
    sheet_rows sheet;  // row 1 (titles) first
    std::vector<report_cells> expected;
};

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
        {"an empty column a imports nothing",
         {titles, {"", "x"}, {"", "y"}, {"", "z"}},
         {}},
        {"titles only", {titles}, {}},
        {"nothing at all", {}, {}},
        {"a first cell of blanks around text starts a row, as written",
         {titles, {" 7 ", "a"}},
         {{" 7 ", "a", "", ""}}},
    };
    // Each sheet goes through cells_of_rows and then list_rows_of_sheet, with the title count (4)
    // as the column count: a two-cell row is padded to four cells and a fifth cell is dropped.
    for (const sheet_case& c : cases)
        EXPECT_EQ(list_rows_of_sheet(cells_of_rows(c.sheet), titles.size()), c.expected) << c.name;
}

// The title count 2 is passed directly; the third row has a blank first cell, so it writes its
// second cell over the first row's, leaving one row with the GBK bytes unchanged.
TEST(SheetImport, ChineseTextIsKeptByteForByte) {
    const sheet_rows sheet = {{"编号"_gbk, "昵称"_gbk}, {"1", "小明"_gbk}, {"", "小红"_gbk}};
    EXPECT_EQ(list_rows_of_sheet(cells_of_rows(sheet), 2), (std::vector<report_cells>{{"1", "小红"_gbk}}));
}

}  // namespace
