#pragma once
// The fixed BIFF8 records of the workbooks we write: one worksheet whose every cell
// carries the text number format "@".

#include "office/biff_buffer.h"

#include <cstddef>
#include <cstdint>

// Extended formats: 0 to 14 are the style formats Excel expects, 15 the default cell
// format, 16 the text format of every cell we write.
inline constexpr std::uint16_t default_cell_format = 15;
inline constexpr std::uint16_t text_cell_format = 16;

// BOF to STYLE: everything of the workbook globals before the sheet list.
void write_workbook_start(biff_buffer& out);
// The sheet entry; gives the position of its sheet offset, to be set once known.
std::size_t write_sheet_entry(biff_buffer& out, const char* ascii_name);
void write_end_of_file(biff_buffer& out);

void write_sheet_start(biff_buffer& out);
// Width of columns first..last (from 0) in 1/256 of a character.
void write_column_width(biff_buffer& out, std::uint16_t first, std::uint16_t last, std::uint16_t width);
// The used range: rows [0, row_end), columns [0, column_end).
void write_dimensions(biff_buffer& out, std::uint32_t row_end, std::uint16_t column_end);
void write_window(biff_buffer& out);

inline void write_text_cell(biff_buffer& out, std::uint16_t row, std::uint16_t column, std::uint32_t string_index) {
    out.record_header(0x00FD, 10);  // LABELSST
    out.u16(row);
    out.u16(column);
    out.u16(text_cell_format);
    out.u32(string_index);
}

inline void write_blank_cell(biff_buffer& out, std::uint16_t row, std::uint16_t column) {
    out.record_header(0x0201, 6);  // BLANK
    out.u16(row);
    out.u16(column);
    out.u16(text_cell_format);
}
