/*
 * Builds workbook bytes by hand for tests. Little-endian helpers encode integers and doubles, and
 * biff_record puts a number-and-length header before each record's data. crafted_workbook::stream
 * lays out a globals part, a sheet entry holding the offset of the sheet part, then the sheet
 * part, all from the record lists set on the object. write_ole_file stores a finished stream in a
 * file through ole_stream_output.
 */
#include "crafted_workbook.h"

#include "office/ole_stream_output.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

// u8 keeps only the low byte, and u16 and u32 put the low part first; u16(0x1234) gives bytes 0x34
// then 0x12.
std::string u8(unsigned value) {
    return std::string(1, static_cast<char>(value & 0xFF));
}

std::string u16(unsigned value) {
    return u8(value) + u8(value >> 8);
}

std::string u32(std::uint32_t value) {
    return u16(value & 0xFFFF) + u16(value >> 16);
}

// Writes the double's 64-bit pattern with the low 32 bits first, matching the little-endian
// integers.
std::string f64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return u32(static_cast<std::uint32_t>(bits)) + u32(static_cast<std::uint32_t>(bits >> 32));
}

std::string biff_record(std::uint16_t number, std::string_view data) {
    return biff_record(number, static_cast<std::uint16_t>(data.size()), data);
}

// The stated length is written as given and never checked against the data size.
std::string biff_record(std::uint16_t number, std::uint16_t length, std::string_view data) {
    return u16(number) + u16(length) + std::string(data);
}

// A 16-bit character count, then a flag byte. If any character is above 0xFF the flag is 1 and
// every character takes two bytes; otherwise the flag is 0 and every character takes one byte.
std::string unicode_text(std::u16string_view text) {
    bool wide = false;
    for (char16_t c : text)
        wide = wide || c > 0xFF;
    std::string bytes = u16(static_cast<unsigned>(text.size())) + u8(wide ? 1 : 0);
    for (char16_t c : text)
        bytes += wide ? u16(c) : u8(c);
    return bytes;
}

std::string cell_start(unsigned row, unsigned column, unsigned xf) {
    return u16(row) + u16(column) + u16(xf);
}

// Sixteen records with the same number, each carrying 20 bytes of data.
std::vector<std::string> default_formats() {
    std::vector<std::string> records;
    for (int i = 0; i < 16; ++i)
        records.push_back(biff_record(0x00E0, u16(0) + u16(0) + std::string(16, '\0')));
    return records;
}

std::string crafted_workbook::stream() const {
    const bool biff8 = version == 0x0600;
    const auto bof = [&](unsigned type) {
        return biff_record(0x0809, u16(version) + u16(type) + u16(0x0DBB) + u16(0x07CC) +
                                       (biff8 ? u32(0) + u32(0x06) : std::string()));
    };
    std::string globals_part = bof(0x0005);
    for (const std::string& r : globals)
        globals_part += r;
    for (const std::string& r : before_sheet)
        globals_part += r;
    const std::string name = "Sheet1";
    // The GBK-free name "Sheet1" follows its length byte; BIFF8 adds one more byte before the
    // name.
    const std::string entry_data_tail =
        u8(0) + u8(sheet_type) + u8(name.size()) + (biff8 ? u8(0) : std::string()) + name;
    const std::size_t entry_size = 4 + 4 + entry_data_tail.size();
    // The sheet part starts just after the entry record (4-byte header, 4-byte offset and tail)
    // and the optional 4-byte end record. For example, with 100 bytes of globals in BIFF8: tail
    // 1+1+1+1+6 = 10, entry 18, offset 100+18+4 = 122.
    const std::size_t sheet_offset = globals_part.size() + entry_size + (end_globals ? 4 : 0);
    globals_part += biff_record(0x0085, u32(static_cast<std::uint32_t>(sheet_offset)) + entry_data_tail);
    if (end_globals)
        globals_part += biff_record(0x000A, "");
    std::string sheet_part = bof(0x0010);
    for (const std::string& r : sheet)
        sheet_part += r;
    if (end_sheet)
        sheet_part += biff_record(0x000A, "");
    // tail goes after everything else, including the sheet's end record, so a test can place bytes
    // past the parsed parts.
    return globals_part + sheet_part + tail;
}

void write_ole_file(const std::string& path, const std::string& stream, const char* name) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        throw std::runtime_error("cannot write " + path);
    ole_stream_output output;
    // Each step runs only if the one before succeeded. The file is closed before any exception is
    // thrown.
    const bool written = output.open(file, path, name) && output.write(stream) && output.close();
    std::fclose(file);
    if (!written)
        throw std::runtime_error("cannot write " + path);
}
