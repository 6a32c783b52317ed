// Workbooks written by our writer, read back by our reader and by xlrd, an independent
// reader: every text comes back as written, every written cell is text ("@").

#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include "boundary_strings.h"
#include "office_test_support.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// Writes the rows and reads them back both ways.
void expect_round_trip(const sheet_rows& rows) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    const office_result written = write_xls(path, rows);
    ASSERT_TRUE(written) << written.error;
    const utf8_table expected = utf8_rows(padded(rows));

    sheet_rows ours;
    const office_result read = read_xls(path, ours);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(first_difference(utf8_rows(ours), expected), "") << "our reader";

    const xlrd_sheet theirs = read_with_xlrd(path);
    ASSERT_TRUE(theirs.ok) << theirs.failure;
    EXPECT_EQ(theirs.sheets, 1);
    EXPECT_EQ(first_difference(theirs.values, expected), "") << "xlrd";
    // Every cell we wrote, empty ones included, is a text cell of format "@".
    for (std::size_t r = 0; r < rows.size() && r < theirs.types.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            ASSERT_EQ(theirs.types[r][c], rows[r][c].empty() ? 6 : 1) << r << "," << c;
            ASSERT_EQ(theirs.formats[r][c], "@") << r << "," << c;
        }
}

TEST(RoundTrip, StaffListWithChineseNumbersAndEmptyCells) {
    expect_round_trip(gbk_rows({
        {"编号", "昵称", "部门", "职位", "YY号", "QQ号", "微信号", "手机号", "在线时间", "入会时间", "审核人/考核人",
         "地址", "备注", "状态"},
        {"1", "张三", "一部", "主持", "0123", "00012345", "wx_zs", "13812345678", "20:00-22:00", "2024年3月5日", "李四",
         "广东省深圳市", "", "在线"},
        {"2", "Ann × Bob", "", "", "1e5", "1.50", "-0", " 7 ", "√", "×", "'quoted'", "tab\there", "line\nbreak",
         "离职"},
        {"3", "誠乗€", "　全角空格　"},  // a shorter row: the rest stays empty
    }));
}

// Characters that GBK lacks are written whole, as UTF-16 (beyond U+FFFF as surrogate
// pairs), and come back as written: never "?".
TEST(RoundTrip, CharactersBeyondGbk) {
    expect_round_trip(gbk_rows({{"表情😀𠀀尾", "서울 강남", "Ñ™", "\u00A0"}, {std::string(10, 'x') + "🙂"}}));
}

// The private-use characters of code page 936, which databases written through it hold,
// are written as themselves, and the standard characters that took their GBK codes as
// those.
TEST(RoundTrip, PrivateUseCharactersOfCodePage936) {
    expect_round_trip(gbk_rows({{"竖\uE78D排", "\uE78E\uE78F\uE790\uE791\uE792\uE793\uE794\uE795\uE796",
                                 "\uE816\uE817\uE818\uE81E\uE826\uE82B\uE82C\uE831\uE832\uE83B\uE843\uE854\uE855\uE864",
                                 "\uFE10\uFE12\u9FB4\U00020087"}}));
}

TEST(RoundTrip, EmptyListGivesTheTitlesOnly) {
    expect_round_trip(gbk_rows({{"编号", "昵称", "部门", "职位", "YY号", "在线时间", "是否出勤", "值班日期", "值班时间",
                                 "备注", "消息留言", "状态"}}));
}

TEST(RoundTrip, NoRowsAtAll) {
    expect_round_trip({});
}

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

TEST(RoundTrip, LongCells) {
    const std::string chinese = repeated("长"_gbk, 300);
    expect_round_trip({{std::string(255, 'x') + "y", chinese, std::string(1000, 'z') + chinese},
                       {repeated("满"_gbk, 4000), std::string(8000, 'q')}});
}

// Cells up to Excel's limit run over several CONTINUE records of the shared string table,
// and come back whole.
TEST(RoundTrip, LongestCells) {
    for (const std::string& text : {repeated("满"_gbk, 32767), std::string(32767, 'q'), repeated("中"_gbk, 8300)})
        expect_round_trip({{"a", text}});
}

// More than a million different texts: each cell gets its own back.
TEST(RoundTrip, MoreThanAMillionDifferentTexts) {
    sheet_rows rows(max_sheet_rows, sheet_row(17));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            rows[r][c] = std::to_string(r * 17 + c);
    scratch_folder folder;
    const std::string path = folder.file("many.xls");
    ASSERT_TRUE(write_xls(path, rows));
    sheet_rows ours;
    const office_result read = read_xls(path, ours);
    ASSERT_TRUE(read) << read.error;
    EXPECT_TRUE(ours == rows);
}

TEST(RoundTrip, TextLongerThanACellHoldsIsNotWritten) {
    scratch_folder folder;
    const std::string path = folder.file("list.xls");
    const office_result written = write_xls(path, {{"a", "b"}, {"c", std::string(32768, 'x')}});
    EXPECT_FALSE(written);
    EXPECT_NE(written.error.find("B2"), std::string::npos) << written.error;
    EXPECT_TRUE(folder.entries().empty());
}

TEST(RoundTrip, SharedStringsAcrossRecordBoundaries) {
    expect_round_trip(boundary_sheet());
}

TEST(RoundTrip, FullSheetOf65536Rows) {
    sheet_rows rows;
    rows.push_back({"编号"_gbk, "YY号"_gbk});
    for (int i = 1; i < max_sheet_rows; ++i)
        rows.push_back({std::to_string(i), i % 1000 == 0 ? std::string() : "0" + std::to_string(i)});
    expect_round_trip(rows);
}

TEST(RoundTrip, WidestRow) {
    sheet_row row;
    for (int c = 0; c < max_sheet_columns; ++c)
        row.push_back("列"_gbk + std::to_string(c));
    expect_round_trip({row, row});
}

}  // namespace
