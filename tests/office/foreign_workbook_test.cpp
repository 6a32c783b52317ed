// A workbook from another writer (Perl's Spreadsheet::WriteExcel), made by the test:
// numbers, dates and texts as Excel would show them, sheet 1 only.

#include "office/xls_reader.h"

#include "office_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ForeignWorkbook, ReadsTextsNumbersAndDatesOfSheetOne) {
    scratch_folder folder;
    const std::string path = folder.file("foreign.xls");
    const command_result made = run_command({"/usr/bin/perl", office_test_file("write_foreign_workbook.pl"), path});
    ASSERT_EQ(made.exit_code, 0) << "the fixture is written by Spreadsheet::WriteExcel";

    sheet_rows rows;
    const office_result read = read_xls(path, rows);
    ASSERT_TRUE(read) << read.error;
    const std::vector<std::vector<std::string>> expected = {
        {"编号", "昵称", "YY号", "手机号", "备注"},          {"1", "张三√", "0123", "13812345678", "0.5"},
        {"2", "Ann × Bob", "987654321", "-7", "2024-03-05"}, {"", "", "", "", ""},
        {"3", "", "1E+20", "0.333333333333333", "末尾"},
    };
    EXPECT_EQ(utf8_rows(rows), expected);
}

}  // namespace
