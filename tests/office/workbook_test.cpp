// The workbook object walks the export and the import cell by cell, as the console does.

#include "office/workbook.h"

#include "office/cell_names.h"
#include "office_test_support.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

// The console names cells in lower case: "c12".
std::string lower_cell_name(int column, int row) {
    // The assertions below read "AJ1" and "aj1" alike; the names are lowered one byte at a time,
    // and the unsigned char cast keeps tolower defined for bytes above 127.
    std::string name = cell_name(column, row);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Writes the cells by name, saves, reopens, and reads them back by name in either case, through
// both the workbook and xlrd.
TEST(Workbook, ExportThenImportCellByCell) {
    // A month grid: 36 columns, a to z then aa to aj.
    std::vector<std::string> titles = {"编号"_gbk, "昵称"_gbk};
    // 2 fixed titles plus days "1日" to "34日" give 36 columns.
    for (int day = 1; titles.size() < 36; ++day)
        titles.push_back(std::to_string(day) + "日"_gbk);
    const sheet_rows list = {{"1", "张三"_gbk, "√"_gbk}, {"2", "0123", "", "×"_gbk}};

    scratch_folder folder;
    const std::string path = folder.file("grid.xls");
    {
        workbook book;
        for (std::size_t i = 1; i <= titles.size(); ++i)
            ASSERT_TRUE(book.sheet1().set_text(lower_cell_name(i, 1), titles[i - 1]));
        for (std::size_t j = 1; j <= list.size(); ++j)
            for (std::size_t i = 1; i <= titles.size(); ++i) {
                const sheet_row& row = list[j - 1];
                // a column the list does not have gives the empty text
                ASSERT_TRUE(book.sheet1().set_text(lower_cell_name(i, j + 1), i <= row.size() ? row[i - 1] : ""));
            }
        // xlrd reports this width as column index 1 with 12 × 256 = 3072, the width in 256ths of a
        // character.
        book.sheet1().set_column_width(2, 12);
        const office_result saved = book.save_as(path);
        ASSERT_TRUE(saved) << saved.error;
        book.close();
    }

    workbook book;
    ASSERT_TRUE(book.open(path));
    EXPECT_EQ(book.sheet1().text("aj1"), titles[35]);
    EXPECT_EQ(book.sheet1().text("AJ1"), titles[35]);
    EXPECT_EQ(book.sheet1().text("b2"), "张三"_gbk);
    EXPECT_EQ(book.sheet1().text("b3"), "0123");
    EXPECT_EQ(book.sheet1().text("d3"), "×"_gbk);
    EXPECT_EQ(book.sheet1().text("c3"), "");
    EXPECT_EQ(book.sheet1().text("a4"), "") << "below the last row";
    EXPECT_EQ(book.sheet1().text("ak1"), "") << "right of the last column";
    // One title row and two list rows.
    EXPECT_EQ(book.sheet1().rows().size(), 3u);

    const xlrd_sheet theirs = read_with_xlrd(path);
    ASSERT_TRUE(theirs.ok) << theirs.failure;
    EXPECT_EQ(theirs.values[0][35], gbk_to_utf8(titles[35]));
    EXPECT_EQ(theirs.widths, (std::vector<std::pair<int, int>>{{1, 12 * 256}}));
}

TEST(Workbook, CellsOutsideTheSheetAreRefused) {
    worksheet sheet;
    // The names given are column 257, row 65537, row 0, a reversed name, and an empty name; 256
    // columns and 65536 rows are the limits.
    for (const char* name : {"iw1", "a65537", "a0", "1a", ""})
        EXPECT_FALSE(sheet.set_text(name, "x")) << name;
    EXPECT_FALSE(sheet.set_text(0, 1, "x"));
    EXPECT_FALSE(sheet.set_text(257, 1, "x"));
    EXPECT_FALSE(sheet.set_text(1, 65537, "x"));
    EXPECT_FALSE(sheet.set_column_width(257, 10));
    // Refused writes leave nothing behind.
    EXPECT_TRUE(sheet.rows().empty());
    EXPECT_TRUE(sheet.set_text("IV65536", "corner"));
    EXPECT_EQ(sheet.text(256, 65536), "corner");
    EXPECT_EQ(sheet.text("iv65536"), "corner");
}

// Opening a file replaces what the sheet held, so "before" at c5 is gone; close empties the sheet,
// and a save after close writes a sheet with no rows.
TEST(Workbook, OpenReplacesAndCloseEmpties) {
    scratch_folder folder;
    const std::string path = folder.file("small.xls");
    {
        workbook book;
        book.sheet1().set_text("a1", "only");
        ASSERT_TRUE(book.save_as(path));
    }
    workbook book;
    book.sheet1().set_text("c5", "before");
    ASSERT_TRUE(book.open(path));
    EXPECT_EQ(book.sheet1().text("a1"), "only");
    EXPECT_EQ(book.sheet1().text("c5"), "");
    book.close();
    EXPECT_TRUE(book.sheet1().rows().empty());
    // A closed workbook saves as an empty sheet.
    ASSERT_TRUE(book.save_as(path));
    ASSERT_TRUE(book.open(path));
    EXPECT_TRUE(book.sheet1().rows().empty());
}

}  // namespace
