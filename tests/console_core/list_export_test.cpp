// Exporting a list: what the file holds, read back by our reader and by xlrd.

#include "excel/list_export.h"

#include "list_export_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ListExport, TitleRowThenOneSheetRowPerListRowAllText) {
    report_model list(columns_of(export_titles), true);
    list.append_row({"1", "小明"_gbk, "0123", "广东省深圳市"_gbk});
    list.append_row({"2", "", "0456"});                            // fewer cells than titles
    list.append_row({"3", "多"_gbk, "789", "北京"_gbk, "extra"});  // more cells than titles
    scratch_folder folder;
    const std::string path = folder.file("list.xls");

    // The snapshot pairs the list's rows with the titles given, which become the sheet's first
    // row.
    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, export_titles), path));

    // The short row is padded with an empty cell and the fifth cell "extra" is dropped, so every
    // sheet row is four wide; "0123" keeps its leading zero.
    const sheet_rows expected = {export_titles,
                                 {"1", "小明"_gbk, "0123", "广东省深圳市"_gbk},
                                 {"2", "", "0456", ""},
                                 {"3", "多"_gbk, "789", "北京"_gbk}};
    EXPECT_EQ(read_back(path), expected);
    // The same file read by xlrd must give the same rows once its values are converted to GBK.
    const xlrd_sheet sheet = read_with_xlrd(path);
    ASSERT_TRUE(sheet.ok) << sheet.failure;
    EXPECT_EQ(gbk_rows(sheet.values), expected);
    // Every non-empty cell must be stored as text: xlrd's type 1 with the "@" number format; empty
    // cells are not checked.
    for (std::size_t row = 0; row < sheet.values.size(); ++row)
        for (std::size_t column = 0; column < sheet.values[row].size(); ++column)
            if (!sheet.values[row][column].empty()) {
                EXPECT_EQ(sheet.types[row][column], 1) << row << "," << column;
                EXPECT_EQ(sheet.formats[row][column], "@") << row << "," << column;
            }
}

TEST(ListExport, EmptyListGivesTheTitleRowOnly) {
    report_model list(columns_of(export_titles), false);
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, export_titles), folder.file("empty.xls")));
    // An empty list still writes its titles as the only row.
    EXPECT_EQ(read_back(folder.file("empty.xls")), sheet_rows{export_titles});
}

// A grid wider than 26 columns names its columns a to z, then aa, ab, ...
TEST(ListExport, WideGridColumnsBeyondZ) {
    std::vector<std::string> wide;
    report_cells cells;
    for (int i = 1; i <= 36; ++i) {
        wide.push_back("t" + std::to_string(i));
        cells.push_back(std::to_string(i));
    }
    report_model list(columns_of(wide), false);
    list.append_row(cells);
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(take_list_snapshot(list, wide), folder.file("grid.xls")));
    const xlrd_sheet sheet = read_with_xlrd(folder.file("grid.xls"));
    ASSERT_TRUE(sheet.ok) << sheet.failure;
    // Zero-based column 26 is the 27th, the first past z and so named aa; column 35 holds the last
    // title, "t36".
    ASSERT_EQ(sheet.values.at(1).size(), 36u);
    EXPECT_EQ(sheet.values[0][35], "t36");
    EXPECT_EQ(sheet.values[1][26], "27");
}

// The snapshot is what gets written: rows changed after it was taken do not reach the file.
TEST(ListExport, SnapshotIsTakenWhenTheCommandStarts) {
    report_model list(columns_of(export_titles), false);
    list.append_row({"1", "a", "111", "x"});
    const list_snapshot snapshot = take_list_snapshot(list, export_titles);
    // The rows are replaced after the snapshot was taken, yet the file must hold only the one row
    // from before.
    list.set_rows({{"9", "b", "999", "y"}, {"10", "c", "1000", "z"}});
    scratch_folder folder;
    ASSERT_TRUE(export_list_to_excel(snapshot, folder.file("list.xls")));
    EXPECT_EQ(read_back(folder.file("list.xls")), (sheet_rows{export_titles, {"1", "a", "111", "x"}}));
}

}  // namespace
