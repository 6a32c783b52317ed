#pragma once
// Workbook streams built record by record (BIFF8), for the reader's tests and benchmarks:
// sheets that no writer at hand makes, such as cells written again and again, or cells that
// take more room once read than in the file. Header only: the workbook code's own
// sanitizer project uses it too.

#include <cstdint>
#include <string>

namespace biff8 {

// Little-endian values, and a record of its number and data.
inline std::string le16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
inline std::string le32(std::uint32_t value) {
    return le16(value & 0xFFFF) + le16(value >> 16);
}
inline std::string record(unsigned number, const std::string& data) {
    return le16(number) + le16(static_cast<unsigned>(data.size())) + data;
}

// A workbook stream whose one worksheet holds `cells` (records), without the format records
// of a writer: cells name XF 15, which the reader takes for a number format.
inline std::string stream_of_cells(const std::string& cells) {
    const auto bof = [](unsigned type) {
        return record(0x0809, le16(0x0600) + le16(type) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
    };
    const std::string entry_tail = std::string("\0\0\x06\0", 4) + "Sheet1";
    std::string globals = bof(0x0005);
    const std::size_t sheet_at = globals.size() + 4 + 4 + entry_tail.size() + 4;
    globals += record(0x0085, le32(static_cast<std::uint32_t>(sheet_at)) + entry_tail) + record(0x000A, "");
    return globals + bof(0x0010) + cells + record(0x000A, "");
}

// A row (from 0) of 256 blank cells from column a: one MULBLANK, 2 bytes a cell.
inline std::string row_of_blanks(unsigned row) {
    std::string cells = le16(row) + le16(0);
    for (int column = 0; column < 256; ++column)
        cells += le16(15);
    return record(0x00BE, cells + le16(255));
}

// A row of 256 numbers from column a: one MULRK of `rk(column)`, 6 bytes a cell.
template <typename Rk>
std::string row_of_numbers(unsigned row, Rk rk) {
    std::string cells = le16(row) + le16(0);
    for (unsigned column = 0; column < 256; ++column)
        cells += le16(15) + le32(rk(column));
    return record(0x00BD, cells + le16(255));
}

// A LABEL at (row, column) of `length` 8-bit characters `letter`.
inline std::string label(unsigned row, unsigned column, unsigned length, char letter) {
    return record(0x0204, le16(row) + le16(column) + le16(15) + le16(length) + std::string(1, '\0') +
                              std::string(length, letter));
}

}  // namespace biff8
