// Workbooks that other programs wrote (tests/office/fixtures/, each made by the script
// beside it): our writer, Perl's Spreadsheet::WriteExcel, Python's xlwt, LibreOffice Calc,
// and Gnumeric's Excel 95 (BIFF5) workbook. Each is read cell for cell as xlrd reads it.

#include "office/workbook.h"
#include "office/xls_reader.h"

#include "office_test_support.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

const char* const fixtures[] = {
    "ours_staff.xls", "writeexcel_staff.xls",  "writeexcel_formulas.xls", "writeexcel_values.xls",
    "xlwt_cells.xls", "libreoffice_cells.xls", "gnumeric_excel95.xls",
};

sheet_rows read_fixture(const std::string& name) {
    sheet_rows rows;
    const office_result read = read_xls(office_fixture(name), rows);
    EXPECT_TRUE(read) << read.error;
    return rows;
}

// The 10,000 characters of the long remark the fixture scripts write, in GBK.
std::string long_chinese() {
    std::u16string wide;
    for (int i = 0; i < 10000; ++i)
        wide.push_back(static_cast<char16_t>(0x4E00 + (i * 7919) % 20902));
    return wide_to_multibyte(wide, code_page_gbk);
}

TEST(OtherWriters, EveryCellAsXlrdReadsIt) {
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const sheet_rows ours = read_fixture(name);
        const xlrd_sheet theirs = read_with_xlrd(office_fixture(name), true);
        ASSERT_TRUE(theirs.ok) << theirs.failure;
        // in the programs' encoding, every character kept
        EXPECT_EQ(first_difference(utf8_rows(ours), utf8_rows(gbk_rows(theirs.values))), "");
    }
}

// What each writer stores its own way, spelled out (xlrd aside).
TEST(OtherWriters, ValuesOfEveryKind) {
    const std::string chinese = long_chinese();
    ASSERT_EQ(chinese.size(), 20000u) << "every character is in GBK";

    const auto staff = utf8_rows(read_fixture("writeexcel_staff.xls"));
    ASSERT_EQ(staff.size(), 5u);
    EXPECT_EQ(staff[1], (std::vector<std::string>{"1", "张三", "一部", "主持", "10001", "00012345", "", "13812345678",
                                                  "20:00-22:00", "2024-03-05", "李四", "", "备注一", "在线"}));
    EXPECT_EQ(staff[3], (std::vector<std::string>{"", "", "", "", "", "", "", "", "", "", "", "", "续写的备注", ""}))
        << "empty texts, written as texts";

    const sheet_rows formulas = read_fixture("writeexcel_formulas.xls");
    ASSERT_EQ(formulas.size(), 6u);
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(formulas[i][0], std::to_string(i)) << "the result saved with =ROW()-1";

    const sheet_rows values_gbk = read_fixture("writeexcel_values.xls");
    ASSERT_EQ(values_gbk.size(), 7u);
    EXPECT_EQ(values_gbk[6][1], chinese) << "the long text byte for byte";
    const auto values = utf8_rows(values_gbk);
    EXPECT_EQ(values[0][1], std::string("a\0b", 3)) << "a NUL inside a text";
    EXPECT_EQ(values[0][2], "");
    EXPECT_EQ(values[0][3], std::string(9000, 'x'));
    EXPECT_EQ(values[0][4], "€ £ ½ ×") << "characters outside GBK";
    EXPECT_EQ(values[1], (std::vector<std::string>{"number", "13812345678", "-0.5", "0.333333333333333", "1E+20",
                                                   "1234.5", "", ""}));
    EXPECT_EQ(values[2], (std::vector<std::string>{"date", "2024-03-05", "1900-02-28", "2000-02-29", "13:45:30",
                                                   "2024-12-31 23:59:59", "", ""}));
    EXPECT_EQ(values[3], (std::vector<std::string>{"formula", "2", "abcd", "TRUE", "FALSE", "", "2024-03-05", ""}));
    EXPECT_EQ(values[4],
              (std::vector<std::string>{"error", "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}));

    const sheet_rows calc = read_fixture("libreoffice_cells.xls");
    ASSERT_EQ(calc.size(), 48u) << "down to the cell far below";
    EXPECT_EQ(calc[1][12], chinese);
    EXPECT_EQ(calc[47][25], "远处"_gbk);
    EXPECT_EQ(utf8_rows(calc)[6][4], "#DIV/0!");

    const auto excel95 = utf8_rows(read_fixture("gnumeric_excel95.xls"));
    ASSERT_EQ(excel95.size(), 5u);
    EXPECT_EQ(excel95[1][1], "张三") << "an 8-bit text of code page 936";
    EXPECT_EQ(excel95[2][1], "Ann × Bob");
    EXPECT_EQ(excel95[4][4], "4") << "a formula's result";
}

// A 5.6 KB workbook that declares the largest sheet and holds one cell, at IV65536: one
// cell is read and kept (how fast and how small is measured in bench_workbook).
TEST(OtherWriters, OneCellAtTheLastPlace) {
    sheet_cells cells;
    const office_result read = read_xls(office_fixture("writeexcel_corner.xls"), cells);
    ASSERT_TRUE(read) << read.error;
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].column, 256);
    EXPECT_EQ(cells[0].row, 65536);
    EXPECT_EQ(cells[0].text, "corner");

    workbook book;
    ASSERT_TRUE(book.open(office_fixture("writeexcel_corner.xls")));
    EXPECT_EQ(book.sheet1().text("IV65536"), "corner");
    EXPECT_EQ(book.sheet1().text("A1"), "");

    // Laid out as rows it would be 16 million cells: refused rather than allocated.
    sheet_rows rows;
    EXPECT_FALSE(read_xls(office_fixture("writeexcel_corner.xls"), rows));
}

}  // namespace
