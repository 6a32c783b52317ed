// Workbooks refused, each with what kind of failure it is and why: damaged ones (among
// them a cell record of length 0, which used to end the console), encrypted ones, files
// that are no workbook and files that cannot be read. The cells given stay as they were.

#include "office/ole_stream_input.h"
#include "office/xls_reader.h"

#include "crafted_workbook.h"
#include "office_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace biff_record_number;

// Puts one cell in before reading, so each refusal also shows that a failed read leaves the cells
// given to it untouched: still one cell, still "kept". The result is returned so that callers can
// check its kind and its text.
office_result read_refused(const std::string& path) {
    sheet_cells cells;
    cells.add(1, 1, "kept");
    const office_result read = read_xls(path, cells);
    EXPECT_FALSE(read) << path;
    EXPECT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.text(1, 1), "kept");
    return read;
}

// The shared string table announces one string and holds it ("ab", 8-bit), so a LABELSST naming
// index 0 is sound and each case's fault lies only in the records it adds.
crafted_workbook with_strings(std::vector<std::string> sheet) {
    crafted_workbook book;
    book.globals = default_formats();
    book.globals.push_back(biff_record(sst, u32(1) + u32(1) + u16(2) + u8(0) + "ab"));
    book.sheet = std::move(sheet);
    return book;
}

// The 8 result bytes begin with the type and end in 0xFFFF, which marks a result that is not a
// number. Type 0 is a text that a STRING record must follow, and 9 is a type the reader does not
// know; 8 zero bytes follow the result.
std::string formula_text_result(unsigned type) {
    return biff_record(formula,
                       cell_start(0, 0) + u8(type) + u8(0) + u16(0) + u16(0) + u16(0xFFFF) + std::string(8, '\0'));
}

TEST(DamagedWorkbook, RefusedWithTheReason) {
    // A sound cell, for cases whose fault lies elsewhere.
    const std::string a_cell = biff_record(labelsst, cell_start(0, 0) + u32(0));
    struct damage {
        const char* name;
        std::string stream;
        const char* reason;
    };
    std::vector<damage> cases;
    // Each case keeps bytes rather than a book, so the last two cases can be raw streams that no
    // crafted_workbook makes.
    const auto add = [&](const char* name, const crafted_workbook& book, const char* reason) {
        cases.push_back({name, book.stream(), reason});
    };
    // Only the record header is there: no row, column, XF or index.
    add("a cell record of length 0", with_strings({biff_record(labelsst, "")}), "shorter than its content");
    // The 6 bytes of row, column and XF and then only 2 of the number's 8 bytes.
    add("a number cut short", with_strings({biff_record(number, cell_start(0, 0) + "\x01\x02")}),
        "shorter than its content");
    // The table holds only index 0.
    add("a shared text that does not exist", with_strings({biff_record(labelsst, cell_start(0, 0) + u32(1))}),
        "shared text that does not exist");
    // Column 256 is one past the last column; columns run from 0 to 255.
    add("a column outside the sheet", with_strings({biff_record(labelsst, cell_start(0, 256) + u32(0))}),
        "outside the sheet");
    // 50 characters announced, 5 present.
    add("a label longer than its record",
        with_strings({biff_record(label, cell_start(0, 0) + u16(50) + u8(0) + "short")}), "past the end of its record");
    // 5 bytes here and 11 in the CONTINUE record make 16 of the 50 announced, so following on into
    // the CONTINUE still falls short.
    crafted_workbook excel95_label = with_strings({});
    excel95_label.version = 0x0500;
    excel95_label.sheet = {biff_record(label, cell_start(0, 0) + u16(50) + "short"),
                           biff_record(continue_record, "still short")};
    add("an Excel 95 label longer than its record and what continues it", excel95_label, "past the end of its record");
    // Two (XF, RK) pairs cover columns 0 and 1, but the last column says 5.
    add("a row of numbers ending elsewhere than it says",
        with_strings({biff_record(mulrk, u16(0) + u16(0) + u16(15) + u32(2) + u16(15) + u32(2) + u16(5))}),
        "does not end where it says");
    // A single byte where a 2-byte XF belongs, so the length fits neither the fixed fields nor
    // whole XFs.
    add("a row of blanks of a wrong length", with_strings({biff_record(mulblank, u16(0) + u16(0) + u16(15) + u8(1))}),
        "wrong length");
    // Three XFs from column 254 reach columns 254, 255 and 256, and the last column says 256.
    add("a row of blanks past the last column",
        with_strings({biff_record(mulblank, u16(0) + u16(254) + u16(15) + u16(15) + u16(15) + u16(256))}),
        "outside the sheet");
    // A cell record follows where the STRING record belongs.
    add("a formula's text missing", with_strings({formula_text_result(0), a_cell}), "text result is missing");
    // The sheet's EOF comes where the STRING record belongs.
    add("a formula's text missing at the end", with_strings({formula_text_result(0)}), "text result is missing");
    add("a formula result of unknown type", with_strings({formula_text_result(9)}), "unknown type");
    crafted_workbook cut_string = with_strings({a_cell});
    // 9 characters announced, 2 present.
    cut_string.globals.back() = biff_record(sst, u32(1) + u32(1) + u16(9) + u8(0) + "ab");
    add("a shared text cut short", cut_string, "past the end of its record");
    crafted_workbook cut_run = with_strings({a_cell});
    // Option 0x08 announces formatting runs; 3 runs take 12 bytes, yet only the 2 bytes in the
    // CONTINUE record follow the text.
    cut_run.globals.back() = biff_record(sst, u32(1) + u32(1) + u16(2) + u8(0x08) + u16(3) + "ab");
    cut_run.globals.push_back(biff_record(continue_record, "\x01\x02"));
    add("formatting runs cut short", cut_run, "past the end of its record");
    crafted_workbook no_sheet_end = with_strings({a_cell});
    no_sheet_end.end_sheet = false;
    add("a sheet without its end", no_sheet_end, "no end");
    crafted_workbook no_globals_end = with_strings({a_cell});
    // No EOF anywhere: neither the globals' nor the sheet's, and no sheet records.
    no_globals_end.end_globals = false;
    no_globals_end.sheet.clear();
    no_globals_end.end_sheet = false;
    add("workbook globals without their end", no_globals_end, "globals have no end");
    crafted_workbook no_worksheet = with_strings({a_cell});
    // The only sheet entry is a chart.
    no_worksheet.sheet_type = 2;
    add("a chart sheet only", no_worksheet, "no worksheet");
    crafted_workbook entry_past_end = with_strings({});
    // This entry comes before ours and its offset lies far past any stream; the fields are offset,
    // visibility 0, type 0 (a worksheet), a name of 1 8-bit character.
    entry_past_end.before_sheet = {biff_record(boundsheet, u32(0x7FFFFFFF) + u8(0) + u8(0) + u8(1) + u8(0) + "S")};
    add("a sheet that starts past the end", entry_past_end, "past the end of the workbook");
    crafted_workbook entry_at_globals = with_strings({});
    // Offset 0 is the globals' own BOF, which does not start a worksheet.
    entry_at_globals.before_sheet = {biff_record(boundsheet, u32(0) + u8(0) + u8(0) + u8(1) + u8(0) + "S")};
    add("a sheet that is the globals", entry_at_globals, "not a worksheet");
    crafted_workbook unknown_version = with_strings({a_cell});
    // Neither 0x0500 nor 0x0600.
    unknown_version.version = 0x0700;
    add("an unknown version", unknown_version, "unknown workbook version");
    crafted_workbook record_past_end = with_strings({a_cell});
    record_past_end.end_sheet = false;
    // The header claims 14 bytes while only the 6 of cell_start follow, and with no sheet EOF this
    // record is the stream's last.
    record_past_end.tail = biff_record(number, 14, cell_start(0, 1));
    add("a record longer than the stream", record_past_end, "runs past the end");
    crafted_workbook header_cut = with_strings({a_cell});
    header_cut.end_sheet = false;
    // One byte of a 4-byte record header.
    header_cut.tail = "\x0A";
    add("the stream ends inside a record header", header_cut, "ends inside a record");
    const std::string whole = with_strings({a_cell}).stream();
    // The stream starts with a NUMBER record of 14 zero bytes, and the real BOF comes only after
    // it.
    cases.push_back({"no BOF first", biff_record(number, std::string(14, '\0')) + whole, "does not start with a BOF"});
    cases.push_back({"an empty stream", "", "does not start with a BOF"});

    scratch_folder folder;
    for (const damage& c : cases) {
        SCOPED_TRACE(c.name);
        // One file name serves every case, written over each time; the error must name both the
        // reason and the path.
        const std::string path = folder.file("damaged.xls");
        write_ole_file(path, c.stream);
        const office_result read = read_refused(path);
        EXPECT_EQ(read.kind, office_error::damaged) << read.error;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    }
}

// Single-byte edits of a workbook from our own writer, as a disk or a mail program makes
// them: a cell record's length byte set to 0 (which once made the console read past its buffer), the
// length byte of the shared string table set to 0, a cell's column byte raised.
TEST(DamagedWorkbook, SingleByteEditsOfOurWriter) {
    const std::string whole = file_content(office_fixture("ours_staff.xls"));
    // A LABELSST header with length 10: 6 bytes of row, column and XF and a 4-byte index.
    const std::string labelsst_header("\xFD\x00\x0A\x00", 4);
    const std::string sst_header("\xFC\x00", 2);
    struct edit {
        const char* name;
        std::size_t at;
        char value;
    };
    // Searches from halfway into the file, so the edits land on a LABELSST header in the file's
    // second half.
    const std::size_t cell = whole.find(labelsst_header, whole.size() / 2);
    ASSERT_NE(cell, std::string::npos);
    // At cell + 2 is the low byte of the record length. At cell + 7 is the high byte of the column
    // (header 4 bytes, row 2), so a column c becomes c + 256, outside the sheet. At the table's
    // header + 2 is the low byte of its length.
    const edit edits[] = {
        {"a cell record's length 0", cell + 2, '\0'},
        {"a cell record's length 4", cell + 2, '\x04'},
        {"a cell's column byte", cell + 7, '\x01'},
        {"the shared string table's length 0", whole.find(sst_header) + 2, '\0'},
    };
    scratch_folder folder;
    for (const edit& e : edits) {
        SCOPED_TRACE(e.name);
        // Each edit starts again from the unchanged bytes.
        std::string edited = whole;
        edited[e.at] = e.value;
        write_file(folder.file("edited.xls"), edited);
        const office_result read = read_refused(folder.file("edited.xls"));
        EXPECT_EQ(read.kind, office_error::damaged) << read.error;
    }
}

TEST(DamagedWorkbook, ProtectedByAPassword) {
    scratch_folder folder;
    crafted_workbook encrypted = with_strings({biff_record(labelsst, cell_start(0, 0) + u32(0))});
    // FILEPASS right after the globals' BOF, type 1, with 52 filler bytes.
    encrypted.globals.insert(encrypted.globals.begin(), biff_record(filepass, u16(1) + std::string(52, '\x5A')));
    write_ole_file(folder.file("filepass.xls"), encrypted.stream());
    // An encrypted Office 2007 workbook comes in an OLE2 container too.
    write_ole_file(folder.file("package.xls"), std::string(4096, 'E'), "EncryptedPackage");
    for (const char* name : {"filepass.xls", "package.xls"}) {
        const office_result read = read_refused(folder.file(name));
        EXPECT_EQ(read.kind, office_error::password_protected) << name << ": " << read.error;
        EXPECT_NE(read.error.find("password"), std::string::npos) << read.error;
    }
}

// Plain text, an empty file, an Excel 4.0 BOF with no container, and an OLE2 container holding
// only a "WordDocument" stream: each is reported as no workbook, not as damage.
TEST(DamagedWorkbook, NotAWorkbook) {
    scratch_folder folder;
    write_file(folder.file("text.xls"), "编号,昵称\n1,张三\n");
    write_file(folder.file("empty.xls"), "");
    // Excel 4.0 and older wrote the records without a container.
    write_file(folder.file("excel4.xls"), biff_record(0x0409, u16(0) + u16(0x0010) + u16(0)));
    write_ole_file(folder.file("document.doc"), std::string(600, 'w'), "WordDocument");
    for (const char* name : {"text.xls", "empty.xls", "excel4.xls", "document.doc"}) {
        const office_result read = read_refused(folder.file(name));
        EXPECT_EQ(read.kind, office_error::not_a_workbook) << name << ": " << read.error;
    }
    // An OLE2 signature followed by nothing sound: a broken container.
    write_file(folder.file("signature.xls"),
               std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\xFF'));
    // The OLE2 signature alone is enough to make the file damaged rather than no workbook.
    EXPECT_EQ(read_refused(folder.file("signature.xls")).kind, office_error::damaged);
}

// The system's reason comes with the failure, for the user to read; a FIFO is refused at
// once instead of waiting for a writer, a file larger than any workbook before it is read.
TEST(DamagedWorkbook, CannotBeOpened) {
    scratch_folder folder;
    // Nothing ever writes to this FIFO, so a read that opened it and waited for a writer would
    // hang the test.
    ASSERT_EQ(::mkfifo(folder.file("fifo.xls").c_str(), 0600), 0);
    write_file(folder.file("huge.xls"), "");
    // One byte over the limit is enough; the expected text names the limit as 512 MB.
    ASSERT_EQ(::truncate(folder.file("huge.xls").c_str(), static_cast<off_t>(max_workbook_file_size) + 1), 0)
        << "a sparse file: no disk taken";
    // The first two reasons are the system's own words.
    const std::pair<std::string, std::string> cases[] = {
        {folder.file("missing.xls"), "No such file or directory"},
        {folder.path(), "Is a directory"},
        {folder.file("fifo.xls"), "not a regular file"},
        {folder.file("huge.xls"), "the file is too large for a workbook (over 512 MB)"},
    };
    for (const auto& [path, reason] : cases) {
        const office_result read = read_refused(path);
        EXPECT_EQ(read.kind, office_error::cannot_open) << path;
        EXPECT_EQ(read.reason, reason) << path;
        EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    }
}

// The workbook stream alone, damaged before the container is made: nothing read, the
// reason given.
TEST(DamagedWorkbook, StreamWithoutAContainer) {
    // A LABELSST of length 0, read from the bytes alone with no OLE2 file; the cells start empty
    // and must stay so.
    const std::string stream = with_strings({biff_record(labelsst, "")}).stream();
    sheet_cells cells;
    const office_result read = read_workbook_stream_cells(stream, "stream", cells);
    EXPECT_EQ(read.kind, office_error::damaged);
    EXPECT_TRUE(cells.empty());
}

}  // namespace
