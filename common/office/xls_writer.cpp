/*
 * Writes one sheet of text rows as a BIFF8 workbook in an OLE compound file, in a fixed order.
 * Sizes are checked first. Then the whole globals substream is built in memory with its shared
 * string table, yielding one string index per cell. Only then is the file opened, the globals
 * written, and the sheet streamed after them in pieces, taking those indices row by row. Commit,
 * at the very end, puts the file at the path.
 */
#include "office/xls_writer.h"

#include "office/biff_buffer.h"
#include "office/cell_names.h"
#include "office/ole_stream_output.h"
#include "office/replaced_file.h"
#include "office/shared_strings.h"
#include "office/xls_records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Marks an empty cell in cell_strings; such a cell gets a BLANK record instead of a string.
constexpr std::uint32_t no_string = std::numeric_limits<std::uint32_t>::max();
// The sheet buffer goes to the output once it reaches this size, checked after each row, so memory
// stays bounded however large the sheet.
constexpr std::size_t flush_size = 256 * 1024;

// Its bounds keep the row and column indices, later cast into 16-bit fields, in range.
office_result check_size(const sheet_rows& rows, const std::vector<double>& column_widths) {
    if (rows.size() > static_cast<std::size_t>(max_sheet_rows))
        return office_failure("too many rows for an .xls sheet: " + std::to_string(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (rows[r].size() > static_cast<std::size_t>(max_sheet_columns))
            return office_failure("too many columns for an .xls sheet in row " + std::to_string(r + 1));
    if (column_widths.size() > static_cast<std::size_t>(max_sheet_columns))
        return office_failure("too many column widths for an .xls sheet");
    return {};
}

// The workbook globals, shared strings included; `cell_strings` receives the string
// index of every cell, row by row (no_string for an empty cell).
office_result build_globals(const sheet_rows& rows, biff_buffer& globals, std::vector<std::uint32_t>& cell_strings) {
    write_workbook_start(globals);
    const std::size_t sheet_offset_position = write_sheet_entry(globals, "Sheet1");
    shared_string_table strings(globals);
    // One cell_strings entry per cell, empty ones included: rows of 3 and 5 cells reserve 8.
    std::size_t cells = 0;
    for (const auto& row : rows)
        cells += row.size();
    cell_strings.reserve(cells);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::string& text = rows[r][c];
            if (text.empty()) {
                cell_strings.push_back(no_string);
                continue;
            }
            const auto index = strings.add(text);
            if (!index)
                return office_failure("cell " + cell_name(static_cast<int>(c + 1), static_cast<int>(r + 1)) +
                                      " has more than 32767 characters");
            cell_strings.push_back(*index);
        }
    }
    strings.finish();
    // EOF is written before the patch so that the globals' size, which becomes the sheet's offset,
    // counts it. For example, 1,200 bytes of globals put the sheet's BOF at 1200.
    write_end_of_file(globals);
    // The sheet follows the globals in the stream.
    globals.patch_u32(sheet_offset_position, static_cast<std::uint32_t>(globals.size()));
    return {};
}

void write_column_widths(biff_buffer& sheet, const std::vector<double>& column_widths) {
    for (std::size_t c = 0; c < column_widths.size(); ++c) {
        const double width = column_widths[c];
        if (!(width > 0))
            continue;
        // Width is in 1/256 of a character, capped at 255 characters: 12.5 gives 3200, and 300
        // gives 65280, which still fits 16 bits.
        const double units = std::min(std::round(width * 256), 255.0 * 256);
        write_column_width(sheet, static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c),
                           static_cast<std::uint16_t>(units));
    }
}

// The worksheet substream, handed to `output` in pieces.
bool write_sheet(const sheet_rows& rows, const std::vector<double>& column_widths,
                 const std::vector<std::uint32_t>& cell_strings, ole_stream_output& output) {
    biff_buffer sheet;
    write_sheet_start(sheet);
    write_column_widths(sheet, column_widths);
    std::size_t row_end = 0;
    std::size_t column_end = 0;
    // row_end is one past the last non-empty row: rows of 2, 0, 3 and 0 cells give row_end 3 and
    // column_end 3.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].empty())
            row_end = r + 1;
        column_end = std::max(column_end, rows[r].size());
    }
    write_dimensions(sheet, static_cast<std::uint32_t>(row_end), static_cast<std::uint16_t>(column_end));

    // Walks cell_strings in the same order build_globals filled it, so each index lands on its own
    // cell.
    std::size_t cell = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c, ++cell) {
            const std::uint32_t index = cell_strings[cell];
            if (index == no_string)
                write_blank_cell(sheet, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c));
            else
                write_text_cell(sheet, static_cast<std::uint16_t>(r), static_cast<std::uint16_t>(c), index);
        }
        // A row holds at most 256 cells of at most 14 bytes, so a flushed buffer is at most about
        // 3.5 KB past flush_size.
        if (sheet.size() >= flush_size) {
            if (!output.write(sheet.bytes()))
                return false;
            sheet.clear();
        }
    }
    write_window(sheet);
    write_end_of_file(sheet);
    return output.write(sheet.bytes());
}

}  // namespace

office_result write_xls(const std::string& path, const sheet_rows& rows, const std::vector<double>& column_widths) {
    if (auto checked = check_size(rows, column_widths); !checked)
        return checked;
    biff_buffer globals;
    std::vector<std::uint32_t> cell_strings;
    if (auto built = build_globals(rows, globals, cell_strings); !built)
        return built;

    // Opened only after the globals are built, so a refused cell text returns before the file at
    // the path is touched.
    replaced_file file(path);
    if (auto opened = file.open(); !opened)
        return opened;
    ole_stream_output output;
    if (auto started = output.open(file.file(), file.temporary_name(), "Workbook"); !started)
        return started;
    output.write(globals.bytes());
    globals = biff_buffer();  // its memory is not needed for the sheet
    write_sheet(rows, column_widths, cell_strings, output);
    // A failed close returns before commit, so the new file does not replace the old one.
    if (auto closed = output.close(); !closed)
        return office_failure("cannot write " + path + ": " + closed.error);
    return file.commit();
}
