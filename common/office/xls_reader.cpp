/*
 * Reads an .xls in steps: the file into memory, its workbook stream out of that, then the first
 * worksheet into sheet_cells. Each step runs under guarded, which turns what the readers throw
 * into an office_result of the matching kind. The caller's cells are assigned only once the whole
 * read has succeeded.
 */
#include "office/xls_reader.h"

#include "office/biff_records.h"
#include "office/biff_workbook.h"
#include "office/ole_stream_input.h"

#include <new>
#include <utility>

namespace {

constexpr std::size_t max_row_cells = std::size_t{1} << 22;

// Runs one step of a read, turning what it throws into the failure it stands for.
template <typename Step>
office_result guarded(const std::string& name, Step step) {
    const std::string failed = "cannot read " + name + ": ";
    try {
        return step();
    } catch (const workbook_protected& protection) {
        return office_failure(failed + protection.what(), office_error::password_protected);
    } catch (const workbook_damaged& damage) {
        return office_failure(failed + "the workbook is damaged: " + damage.what(), office_error::damaged);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it must be caught before it or it would be
        // reported as damage.
        return office_failure(failed + "not enough memory", office_error::cannot_open, "not enough memory");
    } catch (const std::exception& other) {
        return office_failure(failed + other.what(), office_error::damaged);
    }
}

}  // namespace

office_result read_workbook_stream_cells(std::string_view stream, const std::string& name, sheet_cells& cells) {
    return guarded(name, [&] {
        // Parsing into a local means a throw midway leaves the caller's cells as they were.
        sheet_cells read;
        read_first_worksheet(stream, read);
        cells = std::move(read);
        return office_result{};
    });
}

office_result read_xls_content(std::string_view content, const std::string& name, sheet_cells& cells) {
    std::string stream;
    if (auto read = guarded(name, [&] { return read_workbook_stream(content, name, stream); }); !read)
        return read;
    return read_workbook_stream_cells(stream, name, cells);
}

office_result read_xls(const std::string& path, sheet_cells& cells) {
    std::string stream;
    {
        std::string content;  // gone before the cells are read
        // The file's bytes live only in this block, so while the cells are parsed, memory holds
        // the stream but not the whole file as well.
        auto read = guarded(path, [&] {
            office_result file = read_workbook_file(path, content);
            return file ? read_workbook_stream(content, path, stream) : file;
        });
        if (!read)
            return read;
    }
    return read_workbook_stream_cells(stream, path, cells);
}

office_result read_xls(const std::string& path, sheet_rows& rows) {
    sheet_cells cells;
    if (auto read = read_xls(path, cells); !read)
        return read;
    const std::size_t width = static_cast<std::size_t>(cells.last_column());
    // At 65536 rows the widest allowed is 64 columns, exactly 4,194,304 cells; 65 columns are
    // refused.
    if (static_cast<std::size_t>(cells.last_row()) * width > max_row_cells)
        return office_failure("cannot read " + path + ": too many cells to lay out as rows");
    sheet_rows read = cells.rows();
    // rows() makes each row only as long as its last cell, so padding to the widest column gives
    // every row one length.
    for (sheet_row& row : read)
        row.resize(width);
    rows = std::move(read);
    return {};
}
