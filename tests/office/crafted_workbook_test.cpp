// Workbooks made record by record (crafted_workbook.h): what the writers at hand never
// write but Excel and others may, read exactly; and xlrd agreeing where it can read them.

#include "office/xls_reader.h"

#include "crafted_workbook.h"
#include "office_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace biff_record_number;

// Reads the workbook as a file; the rows in UTF-8.
utf8_table read_crafted(const crafted_workbook& book, const char* stream_name = "Workbook") {
    scratch_folder folder;
    const std::string path = folder.file("crafted.xls");
    write_ole_file(path, book.stream(), stream_name);
    sheet_rows rows;
    const office_result read = read_xls(path, rows);
    EXPECT_TRUE(read) << read.error;
    return utf8_rows(rows);
}

// Also as xlrd reads it, in GBK as the programs hold texts.
utf8_table read_crafted_with_xlrd(const crafted_workbook& book, const char* stream_name = "Workbook") {
    scratch_folder folder;
    const std::string path = folder.file("crafted.xls");
    write_ole_file(path, book.stream(), stream_name);
    const xlrd_sheet theirs = read_with_xlrd(path, true);
    EXPECT_TRUE(theirs.ok) << theirs.failure;
    return utf8_rows(gbk_rows(theirs.values));
}

std::string labelsst_cell(unsigned row, unsigned column, std::uint32_t index) {
    return biff_record(labelsst, cell_start(row, column) + u32(index));
}

// The shared string table split into CONTINUE records at every kind of place: inside the
// characters (the option byte repeated, switching between 8-bit and UTF-16), inside the
// formatting runs and the phonetic data (no option byte), inside a string's header, right
// after a string; zero-length strings; and fewer strings than the table announces.
TEST(CraftedWorkbook, SharedStringsSplitAnywhere) {
    const std::string pieces[] = {
        u32(20) + u32(9) + u16(0) + u8(0) +                                    // ""
            u16(3) + u8(0) + "abc" +                                           // "abc"
            u16(3) + u8(0x09) + u16(2) + u16(0x4E2D),                          // "中ab": rich, UTF-16 at first
        u8(0x00) + "ab" + u16(0) + u16(1),                                     // ... 8-bit on; first run
        u16(2) + u16(0) +                                                      // second run
            u16(2) + u8(0x05) + u32(10) + u16(0x65E5) + u16(0x672C) + "PPPP",  // "日本" + phonetic
        "PPPPPP" + u8(5),                                                      // phonetic on; half a header
        u8(0) + u8(0) + "hello" +                                              // "hello"
            u16(20) + u8(0) + std::string(8, 'x'),                             // 20 x: 8-bit at first
        u8(0x01) +
            [] {
                std::string wide;
                for (int i = 0; i < 12; ++i)
                    wide += u16('x');
                return wide;
            }() +
            u16(1) + u8(1) + u16(0x4E00),        // ... UTF-16 on; "一" ends the record
        u16(2) + u8(0) + "ok" + u16(0) + u8(0),  // "ok", "" (8 of 9 announced)
    };
    crafted_workbook book;
    book.globals = default_formats();
    book.globals.push_back(biff_record(sst, pieces[0]));
    for (std::size_t i = 1; i < std::size(pieces); ++i)
        book.globals.push_back(biff_record(continue_record, pieces[i]));
    for (unsigned i = 0; i < 8; ++i)
        book.sheet.push_back(labelsst_cell(0, i, i));

    EXPECT_EQ(read_crafted(book), (utf8_table{{"", "abc", "中ab", "日本", "hello", std::string(20, 'x'), "一", "ok"}}));
}

// Every cell record, formulas with each kind of result, dates through XF and FORMAT,
// cells out of order and a chart inside the sheet.
TEST(CraftedWorkbook, CellRecordsOfEveryKind) {
    crafted_workbook book;
    book.globals = default_formats();
    const std::pair<unsigned, std::u16string> formats[] = {
        {164, u"yyyy\"年\"m\"月\"d\"日\" hh:mm"}, {165, u"[h]:mm:ss"}, {166, u"0.00 \"days\""}};
    for (const auto& [index, text] : formats)
        book.globals.push_back(biff_record(format, u16(index) + unicode_text(text)));
    // XF 16 to 20: built-in date 14, the three above, built-in Chinese date 31
    for (unsigned index : {14u, 164u, 165u, 166u, 31u})
        book.globals.push_back(biff_record(xf, u16(0) + u16(index) + std::string(16, '\0')));

    auto rk_cell = [](unsigned row, unsigned column, std::uint32_t value, unsigned format_xf = 15) {
        return biff_record(rk, cell_start(row, column, format_xf) + u32(value));
    };
    const std::uint32_t minus_seven = static_cast<std::uint32_t>(-7 * 4) | 2;
    book.sheet = {
        rk_cell(0, 0, 12345u << 2 | 2),
        rk_cell(0, 1, 12345u << 2 | 3),
        rk_cell(0, 2, 0x3FF80000),
        rk_cell(0, 3, 0x3FF80001),
        rk_cell(0, 4, minus_seven),
        biff_record(number, cell_start(0, 5) + f64(13812345678.0)),
        biff_record(mulrk, u16(1) + u16(0) + u16(15) + u32(1u << 2 | 2) + u16(16) + u32(45356u << 2 | 2) + u16(15) +
                               u32(3u << 2 | 2) + u16(2)),
        biff_record(mulblank, u16(2) + u16(1) + u16(15) + u16(15) + u16(15) + u16(3)),
        biff_record(label, cell_start(2, 4) + unicode_text(u"café")),
        biff_record(label, cell_start(2, 5) + unicode_text(u"标签")),
        biff_record(rstring, cell_start(2, 0) + unicode_text(u"富文本") + u16(1) + u16(0) + u16(0)),
        biff_record(boolerr, cell_start(3, 0) + u8(1) + u8(0)),
        biff_record(boolerr, cell_start(3, 1) + u8(0) + u8(0)),
        biff_record(boolerr, cell_start(3, 2) + u8(0x07) + u8(1)),
        biff_record(boolerr, cell_start(3, 3) + u8(0x2A) + u8(1)),
        // formulas: a text result after a shared formula, running on in a CONTINUE record
        biff_record(formula,
                    cell_start(4, 0) + u8(0) + u8(0) + u16(0) + u16(0) + u16(0xFFFF) + u16(8) + u32(0) + u16(0)),
        biff_record(shrfmla, std::string(10, '\0')),
        biff_record(string, u16(6) + u8(0) + "abc"),
        biff_record(continue_record, u8(1) + u16(0x4E0A) + u16(0x4E0B) + u16(0x4E0D)),
        biff_record(formula,
                    cell_start(4, 1) + u8(1) + u8(0) + u8(1) + u8(0) + u16(0) + u16(0xFFFF) + std::string(8, '\0')),
        biff_record(formula,
                    cell_start(4, 2) + u8(2) + u8(0) + u8(0x1D) + u8(0) + u16(0) + u16(0xFFFF) + std::string(8, '\0')),
        biff_record(formula, cell_start(4, 3) + u8(3) + u8(0) + u16(0) + u16(0) + u16(0xFFFF) + std::string(8, '\0')),
        biff_record(formula, cell_start(4, 4, 16) + f64(45356.75) + std::string(8, '\0')),
        // dates and times through their formats
        biff_record(number, cell_start(5, 0, 16) + f64(45356.999999)),  // rounds to the next day
        biff_record(number, cell_start(5, 1, 17) + f64(45356.5)),
        biff_record(number, cell_start(5, 2, 18) + f64(1.75)),
        biff_record(number, cell_start(5, 3, 19) + f64(1.75)),
        biff_record(number, cell_start(5, 4, 20) + f64(60)),
        biff_record(number, cell_start(5, 5, 16) + f64(-1)),  // no date: the number
        // out of order, and a cell written twice: the later one counts
        biff_record(label, cell_start(7, 1) + unicode_text(u"later")),
        biff_record(label, cell_start(6, 1) + unicode_text(u"first")),
        biff_record(label, cell_start(6, 1) + unicode_text(u"second")),
        // a chart inside the sheet: its records are not the sheet's cells
        biff_record(bof, u16(0x0600) + u16(0x0020) + std::string(12, '\0')),
        biff_record(label, cell_start(9, 9) + unicode_text(u"chart")),
        biff_record(eof, ""),
    };

    const utf8_table expected = {
        {"12345", "123.45", "1.5", "0.015", "-7", "13812345678"},
        {"1", "2024-03-05", "3", "", "", ""},
        {"富文本", "", "", "", "café", "标签"},
        {"TRUE", "FALSE", "#DIV/0!", "#N/A", "", ""},
        {"abc上下不", "TRUE", "#NAME?", "", "2024-03-05", ""},
        {"2024-03-06", "2024-03-05 12:00", "42:00:00", "1.75", "1900-02-29", "-1"},
        {"", "second", "", "", "", ""},
        {"", "later", "", "", "", ""},
    };
    EXPECT_EQ(read_crafted(book), expected);
    utf8_table theirs = read_crafted_with_xlrd(book);
    ASSERT_EQ(theirs.size(), expected.size());
    theirs[5][5] = "-1";  // xlrd takes any number under a date format for a date
    EXPECT_EQ(theirs, expected);
}

// A number under a format that shows a date or a time reads as one, never as its serial,
// whatever part the format shows: the year alone, the month's or the day's name, the day,
// elapsed hours, a date with its time; seconds where the format shows them.
TEST(CraftedWorkbook, NumbersUnderDateAndTimeFormats) {
    const std::u16string formats[] = {u"yyyy",        u"mmm",  u"dddd",       u"d",     u"[h]:mm",
                                      u"mm/dd hh:mm", u"h:mm", u"[hh]:mm:ss", u"mm:ss", u"[$-804]aaaa"};
    crafted_workbook book;
    book.globals = default_formats();
    for (unsigned i = 0; i < std::size(formats); ++i) {
        book.globals.push_back(biff_record(format, u16(170 + i) + unicode_text(formats[i])));
        book.globals.push_back(biff_record(xf, u16(0) + u16(170 + i) + std::string(16, '\0')));  // XF 16 + i
    }
    const double values[] = {
        45356.75, 45356.75, 45356.75, 45356.75, 1.75, 45356.75, 45356.75, 0.25 + 5.0 / 86400, 45356.75 + 7.0 / 86400,
        45356};
    for (unsigned i = 0; i < std::size(values); ++i)
        book.sheet.push_back(biff_record(number, cell_start(i < 9 ? 0 : 1, i % 9, 16 + i) + f64(values[i])));

    const utf8_table expected = {
        {"2024-03-05", "2024-03-05", "2024-03-05", "2024-03-05", "42:00", "2024-03-05 18:00", "18:00", "06:00:05",
         "18:00:07"},
        {"2024-03-05", "", "", "", "", "", "", "", ""},
    };
    EXPECT_EQ(read_crafted(book), expected);
    // xlrd does not know aaaa, the Chinese name of the day.
    EXPECT_EQ(read_crafted_with_xlrd(book).at(0), expected[0]);
}

TEST(CraftedWorkbook, DatesOfThe1904System) {
    crafted_workbook book;
    book.globals = default_formats();
    book.globals.push_back(biff_record(datemode, u16(1)));
    book.globals.push_back(biff_record(xf, u16(0) + u16(22) + std::string(16, '\0')));  // XF 16
    book.sheet = {biff_record(number, cell_start(0, 0, 16) + f64(0)),
                  biff_record(number, cell_start(0, 1, 16) + f64(43890.25))};
    const utf8_table expected = {{"1904-01-01 00:00", "2024-03-01 06:00"}};
    EXPECT_EQ(read_crafted(book), expected);
    EXPECT_EQ(read_crafted_with_xlrd(book), expected);
}

// Characters that GBK lacks keep every character, a pair of surrogates split between the
// shared string table and its CONTINUE record too: the programs hold texts in GB18030.
TEST(CraftedWorkbook, CharactersBeyondGbkAreKept) {
    std::string split_pair = u32(1) + u32(1) + u16(7) + u8(1) + u16(0x8868) + u16(0x60C5) + u16(0xD83D);
    crafted_workbook book;
    book.globals = default_formats();
    book.globals.push_back(biff_record(sst, split_pair));
    book.globals.push_back(biff_record(continue_record, u8(1) + u16(0xDE00) + u16(0xD840) + u16(0xDC00) + u16(0x5C3E)));
    book.sheet = {labelsst_cell(0, 0, 0), biff_record(label, cell_start(0, 1) + unicode_text(u"서울 강남")),
                  biff_record(label, cell_start(0, 2) + unicode_text(u"Ñ™")),
                  biff_record(label, cell_start(0, 3) + unicode_text(u"\u00D1\u00A0"))};
    EXPECT_EQ(read_crafted(book), (utf8_table{{"表情😀𠀀尾", "서울 강남", "Ñ™", "Ñ\u00A0"}}));
}

// The private-use characters of code page 936, which databases written through it hold and
// so exports of theirs: kept, in the shared strings and in a label.
TEST(CraftedWorkbook, PrivateUseCharactersOfCodePage936AreKept) {
    crafted_workbook book;
    book.globals = default_formats();
    book.globals.push_back(biff_record(sst, u32(1) + u32(1) + unicode_text(u"竖\uE78D排")));
    book.sheet = {labelsst_cell(0, 0, 0), biff_record(label, cell_start(0, 1) + unicode_text(u"\uE816\uE864"))};
    EXPECT_EQ(read_crafted(book), (utf8_table{{"竖\uE78D排", "\uE816\uE864"}}));
}

// An Excel 95 text in the record bytes of its code page: a length, then the bytes.
std::string excel95_text(std::string_view bytes) {
    return u16(static_cast<unsigned>(bytes.size())) + std::string(bytes);
}

// Excel 95: a "Book" stream, texts of 8 bits in the code page of the CODEPAGE record, a
// FORMAT record with an 8-bit text, a formula's text in a STRING record. Each text is read
// to its end, where the converters of 1255 and 1258 still hold its last character, and
// keeps the characters GBK lacks.
TEST(CraftedWorkbook, Excel95TextsFollowTheirCodePage) {
    struct code_page_case {
        unsigned page;
        std::string bytes;
        std::string utf8;
        // xlrd takes the length of an Excel 95 formula text for characters, not bytes, and
        // so cannot read one of two-byte characters; nor does it join combining marks.
        bool as_xlrd_reads_it;
    };
    const code_page_case cases[] = {
        {1252, "caf\xE9", "café", true},
        {936, gb18030_of_utf8("张三"), "张三", false},
        {936, "\x80" + gb18030_of_utf8("元"), "€元", false},  // the euro sign of code page 936
        {936,
         "a\x81"
         "0b\xFF",
         "a?0b?", false},  // bytes that are no GBK character
        {1251, "\xCF\xF0\xE8", "При", true},
        {1255, "\xF9\xEC\xE5\xED", "שלום", true},  // the converter holds a letter back for its points
        {1258, "abc", "abc", true},                // ... and here every character
        {1258, "Vi\xEA\xF2t", "Việt", false},      // a combining mark joins the letter before it
        {1258,
         "ab\x81"
         "c",
         "ab?c", false},  // the held letter comes before an undefined byte
        {949, "\xBC\xAD\xBF\xEF", "서울", false},
        // GBK's codes of vertical punctuation and Extension B characters read alike whether
        // or not the text holds a byte that makes it more than plain GBK.
        {936, "\xA6\xD9\xFE\x51", "\uFE10\U00020087", false},
        {936, "\x80\xA6\xD9\xFE\x51", "€\uFE10\U00020087", false},
        // The programs' own codes of the private-use characters of code page 936.
        {54936, "\x84\x31\x82\x36\x84\x31\xA5\x35", "\uE78D\uE855", false},
    };
    for (const code_page_case& c : cases) {
        SCOPED_TRACE(c.page);
        SCOPED_TRACE(c.utf8);
        crafted_workbook book;
        book.version = 0x0500;
        book.globals = {biff_record(codepage, u16(c.page))};
        for (const std::string& r : default_formats())
            book.globals.push_back(r);
        book.globals.push_back(biff_record(format, u16(170) + u8(10) + "yyyy-mm-dd"));
        book.globals.push_back(biff_record(xf, u16(0) + u16(170) + std::string(12, '\0')));  // XF 16
        book.sheet = {
            biff_record(label, cell_start(0, 0) + excel95_text(c.bytes)),
            biff_record(number, cell_start(0, 1, 16) + f64(45356)),
            biff_record(formula,
                        cell_start(0, 2) + u8(0) + u8(0) + u16(0) + u16(0) + u16(0xFFFF) + u16(0) + u32(0) + u16(0)),
            biff_record(string, excel95_text(c.bytes)),
        };
        const utf8_table expected = {{c.utf8, "2024-03-05", c.utf8}};
        EXPECT_EQ(read_crafted(book, "Book"), expected);
        if (c.as_xlrd_reads_it) {
            EXPECT_EQ(read_crafted_with_xlrd(book, "Book"), expected);
        }
    }
}

// An Excel 95 text longer than a record holds (2,080 bytes) goes on in CONTINUE records, as
// plain bytes: unlike BIFF8, no option byte starts them, and a record may end inside a
// two-byte character. So for labels, rich-text labels and formula texts.
TEST(CraftedWorkbook, Excel95TextsRunOnInContinueRecords) {
    std::string chinese;  // 1,500 two-byte characters
    for (int i = 0; i < 1500; ++i)
        chinese += gb18030_of_utf8(i % 2 ? "中" : "文");
    const std::string text = "a" + chinese + "tail";  // 3,005 bytes
    // A label's bytes in its own record, as Gnumeric fills it: an odd count, so a character
    // is cut.
    const std::size_t first_part = 2072;
    crafted_workbook book;
    book.version = 0x0500;
    book.globals = default_formats();
    const auto continued = [&](std::uint16_t number, const std::string& head, std::size_t in_first,
                               const std::string& after = {}) {
        const std::string whole = head + excel95_text(text) + after;
        const std::size_t cut = head.size() + 2 + in_first;
        book.sheet.push_back(biff_record(number, whole.substr(0, cut)));
        for (std::size_t at = cut; at < whole.size(); at += 1000)
            book.sheet.push_back(biff_record(continue_record, whole.substr(at, 1000)));
    };
    continued(label, cell_start(0, 0), first_part);
    continued(rstring, cell_start(0, 1), first_part, u8(1) + u8(0) + u8(5));  // one formatting run
    book.sheet.push_back(biff_record(formula, cell_start(0, 2) + u8(0) + u8(0) + u16(0) + u16(0) + u16(0xFFFF) +
                                                  u16(0) + u32(0) + u16(0)));
    continued(string, "", 1);
    book.sheet.push_back(biff_record(label, cell_start(0, 3) + excel95_text("after")));

    const std::string expected = utf8_of_gb18030(text);
    EXPECT_EQ(read_crafted(book, "Book"), (utf8_table{{expected, expected, expected, "after"}}));
}

// A place written again and again reads as the last cell written there, as Excel shows it:
// a row of 256 blanks written 2,000 times, a label written over one of them, a number
// written twice. Blank cells take no entries, yet the sheet is as wide as they reach.
TEST(CraftedWorkbook, PlacesWrittenAgainHoldOneCellEach) {
    std::string blanks = u16(0) + u16(0);
    for (int i = 0; i < 256; ++i)
        blanks += u16(15);
    blanks = biff_record(mulblank, blanks + u16(255));
    crafted_workbook book;
    book.globals = default_formats();
    book.sheet.assign(2000, blanks);
    book.sheet.insert(book.sheet.begin() + 1000, biff_record(label, cell_start(0, 3) + unicode_text(u"lost")));
    book.sheet.push_back(biff_record(label, cell_start(0, 3) + unicode_text(u"over")));
    book.sheet.push_back(biff_record(number, cell_start(1, 0) + f64(1)));
    book.sheet.push_back(biff_record(number, cell_start(1, 0) + f64(2)));

    scratch_folder folder;
    const std::string path = folder.file("again.xls");
    write_ole_file(path, book.stream());
    sheet_cells cells;
    ASSERT_TRUE(read_xls(path, cells));
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells.last_column(), 256);
    EXPECT_EQ(cells.text(4, 1), "over");
    EXPECT_EQ(cells.text(5, 1), "");
    EXPECT_EQ(cells.text(1, 2), "2");

    utf8_table expected = {std::vector<std::string>(256), std::vector<std::string>(256)};
    expected[0][3] = "over";
    expected[1][0] = "2";
    EXPECT_EQ(read_crafted(book), expected);
    EXPECT_EQ(read_crafted_with_xlrd(book), expected);
}

// Sheet 1 is the first worksheet: a chart sheet before it is passed over.
TEST(CraftedWorkbook, FirstWorksheetAfterAChartSheet) {
    crafted_workbook book;
    book.globals = default_formats();
    book.before_sheet = {biff_record(0x0085, u32(0) + u8(0) + u8(2) + u8(5) + u8(0) + "Chart")};
    book.sheet = {biff_record(label, cell_start(0, 0) + unicode_text(u"worksheet"))};
    EXPECT_EQ(read_crafted(book), (utf8_table{{"worksheet"}}));
}

}  // namespace
