#pragma once
// What the workbook tests share: a scratch folder, the outside programs that write and
// read workbooks independently of ours (Python's xlrd, Perl's Spreadsheet::WriteExcel),
// and the conversion of sheets to UTF-8 for readable comparisons.

#include "office/sheet_rows.h"

#include <string>
#include <string_view>
#include <vector>

// A fresh folder, removed with everything in it at the end.
class scratch_folder {
public:
    scratch_folder();
    ~scratch_folder();
    scratch_folder(const scratch_folder&) = delete;
    scratch_folder& operator=(const scratch_folder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Names of the folder's entries, hidden ones included.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

struct command_result {
    int exit_code = -1;
    std::string output;  // standard output
};
// Runs a program with its arguments (no shell) and collects its standard output.
command_result run_command(const std::vector<std::string>& arguments);

// Path of a file of this test folder in the source tree.
std::string office_test_file(const std::string& name);
// Path of a workbook of tests/office/fixtures/ (see make_fixtures.sh there).
std::string office_fixture(const std::string& name);

// Sheet 1 of a workbook as xlrd reads it.
struct xlrd_sheet {
    bool ok = false;
    std::string failure;  // what went wrong when not ok
    int sheets = 0;
    std::vector<std::vector<std::string>> values;   // UTF-8
    std::vector<std::vector<std::string>> formats;  // number format of each cell
    std::vector<std::vector<int>> types;            // xlrd cell types (0 empty, 1 text, 6 blank)
    std::vector<std::pair<int, int>> widths;        // (column from 0, width in 1/256 char)
};
// With `as_texts`, values are the texts the programs show for them (see read_with_xlrd.py):
// numbers, dates, booleans and errors as our reader gives them.
xlrd_sheet read_with_xlrd(const std::string& path, bool as_texts = false);

using utf8_table = std::vector<std::vector<std::string>>;
// "" when equal, else where the first difference lies (whole tables are too big to print).
std::string first_difference(const utf8_table& got, const utf8_table& expected);

// Texts in the programs' encoding, GB18030 (GBK's bytes, the euro sign's single byte
// included, and the 4-byte forms of the characters GBK lacks), to and from UTF-8 and
// UTF-16, through the programs' text conversions (text/encoding.h), not the workbook code's
// own.
std::string gb18030_of_utf8(std::string_view utf8);
std::string gb18030_of_utf16(std::u16string_view utf16);
std::string utf8_of_gb18030(std::string_view gb18030);

// Rows converted from the programs' texts to UTF-8, and back, each character kept.
std::vector<std::vector<std::string>> utf8_rows(const sheet_rows& rows);
sheet_rows gbk_rows(const std::vector<std::vector<std::string>>& utf8);
// The rows made rectangular: every row as long as the longest, trailing empty rows dropped.
sheet_rows padded(sheet_rows rows);

std::string file_content(const std::string& path);
void write_file(const std::string& path, const std::string& content);
