// Files that are no readable workbook give a clear failure and leave the rows alone.

#include "office/workbook.h"
#include "office/xls_reader.h"
#include "office/xls_writer.h"

#include "office_test_support.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The rows a failed read must leave unchanged.
const sheet_rows untouched = {{"kept"}};

// Starts from the untouched rows, so any partial filling by read_xls on failure breaks the
// equality check. The result is returned so callers can check it and its error text.
office_result read_into_untouched(const std::string& path) {
    sheet_rows rows = untouched;
    office_result result = read_xls(path, rows);
    if (!result) {
        EXPECT_TRUE(rows == untouched) << path;
    }
    return result;
}

// A header row plus count numbered rows. The leading "0" in the third column means a reader that
// turned that text into a number would fail the comparison.
sheet_rows numbered_staff_rows(int count) {
    sheet_rows rows = {{"编号"_gbk, "昵称"_gbk, "YY号"_gbk}};
    for (int i = 1; i <= count; ++i)
        rows.push_back({std::to_string(i), "昵称"_gbk + std::to_string(i), "0" + std::to_string(i)});
    return rows;
}

TEST(BrokenFile, NotAWorkbook) {
    scratch_folder folder;
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"text.xls", "编号,昵称\n1,张三\n"},
        {"empty.xls", ""},
        {"html.xls", "<html><body><table><tr><td>1</td></tr></table></body></html>"},
        // the OLE2 signature followed by nothing sound
        {"signature.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\xFF')},
    };
    for (const auto& c : cases) {
        write_file(folder.file(c.name), c.content);
        const office_result read = read_into_untouched(folder.file(c.name));
        EXPECT_FALSE(read) << c.name;
        // The error message must name the file that was read.
        EXPECT_NE(read.error.find(c.name), std::string::npos) << read.error;
    }
}

TEST(BrokenFile, MissingFileOrFolder) {
    scratch_folder folder;
    // Both a file that does not exist and a folder path fail with a non-empty error.
    for (const std::string& path : {folder.file("none.xls"), folder.path()}) {
        const office_result read = read_into_untouched(path);
        EXPECT_FALSE(read) << path;
        EXPECT_FALSE(read.error.empty());
    }
}

// A workbook cut short at any point is refused, never read as a shorter list.
TEST(BrokenFile, TruncatedWorkbook) {
    scratch_folder folder;
    const std::string whole_path = folder.file("whole.xls");
    ASSERT_TRUE(write_xls(whole_path, numbered_staff_rows(3000)));
    const std::string whole = file_content(whole_path);
    const std::string cut_path = folder.file("cut.xls");
    // The cut lengths run from an empty file to one byte short of the whole, and every one of them
    // must fail, not yield fewer rows.
    for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{512}, std::size_t{1000}, whole.size() / 4,
                               whole.size() / 2, whole.size() - 512, whole.size() - 1}) {
        write_file(cut_path, whole.substr(0, length));
        const office_result read = read_into_untouched(cut_path);
        EXPECT_FALSE(read) << "cut at " << length << " of " << whole.size();
        EXPECT_FALSE(read.error.empty());
    }
}

// Cuts at every block of a small workbook (in the mini stream) and a larger one: no
// crash, and every read that succeeds gives the rows as written.
TEST(BrokenFile, EveryCutIsHandled) {
    scratch_folder folder;
    for (int count : {5, 400}) {
        const std::string whole_path = folder.file("whole.xls");
        const sheet_rows rows = numbered_staff_rows(count);
        ASSERT_TRUE(write_xls(whole_path, rows));
        const std::string whole = file_content(whole_path);
        const std::string cut_path = folder.file("cut.xls");
        // Cuts go in 64-byte steps from 0 up to, but not including, the full size. Any read that
        // succeeds must give exactly the rows written.
        for (std::size_t length = 0; length < whole.size(); length += 64) {
            write_file(cut_path, whole.substr(0, length));
            sheet_rows read;
            if (read_xls(cut_path, read)) {
                EXPECT_TRUE(read == rows) << count << " rows cut at " << length;
            }
        }
    }
}

// A failed open on a workbook object must keep the cells it already held.
TEST(BrokenFile, WorkbookObjectKeepsItsCells) {
    scratch_folder folder;
    write_file(folder.file("text.xls"), "not a workbook");
    workbook book;
    book.sheet1().set_text("a1", "kept");
    const office_result opened = book.open(folder.file("text.xls"));
    EXPECT_FALSE(opened);
    EXPECT_EQ(book.sheet1().text("a1"), "kept");
}

}  // namespace
