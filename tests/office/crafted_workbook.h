#pragma once
// Workbooks made record by record, for what no writer at hand makes: texts split across
// CONTINUE records at every place, rare cell records, Excel 95 code pages, encryption,
// and damage of every kind.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The record numbers that the crafted workbooks use.
namespace biff_record_number {
constexpr std::uint16_t sst = 0x00FC, continue_record = 0x003C, labelsst = 0x00FD, label = 0x0204, rstring = 0x00D6,
                        number = 0x0203, rk = 0x027E, mulrk = 0x00BD, mulblank = 0x00BE, boolerr = 0x0205,
                        formula = 0x0006, string = 0x0207, shrfmla = 0x04BC, format = 0x041E, xf = 0x00E0,
                        datemode = 0x0022, codepage = 0x0042, bof = 0x0809, eof = 0x000A, filepass = 0x002F,
                        boundsheet = 0x0085;
}  // namespace biff_record_number

// Little-endian values, to be joined into a record's data.
std::string u8(unsigned value);
std::string u16(unsigned value);
std::string u32(std::uint32_t value);
std::string f64(double value);
// A record: number, length, data (the length may be given to lie).
std::string biff_record(std::uint16_t number, std::string_view data);
std::string biff_record(std::uint16_t number, std::uint16_t length, std::string_view data);

// BIFF8 text: count, options (8-bit when every character is below U+0100), characters.
std::string unicode_text(std::u16string_view text);

// A cell's row, column and XF (counted from 0) as cell records begin.
std::string cell_start(unsigned row, unsigned column, unsigned xf = 15);

struct crafted_workbook {
    std::uint16_t version = 0x0600;         // BIFF8; 0x0500 for Excel 95
    std::vector<std::string> globals;       // records between the BOF and the sheet entry
    std::vector<std::string> sheet;         // records between the sheet's BOF and EOF
    std::vector<std::string> before_sheet;  // sheet entries (BOUNDSHEET records) before ours
    std::uint8_t sheet_type = 0;            // of the sheet entry: 0 a worksheet, 2 a chart
    bool end_globals = true;                // an EOF record after the sheet entry
    bool end_sheet = true;

    std::string tail;  // bytes after the sheet

    // The whole stream, the sheet entry pointing at the sheet.
    std::string stream() const;
};

// The default XF records: 16 of format 0 (General), so cells may name XF 15.
std::vector<std::string> default_formats();

// `stream` as the one stream of an OLE2 file, named `name`.
void write_ole_file(const std::string& path, const std::string& stream, const char* name = "Workbook");
