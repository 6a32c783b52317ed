#include "office/xls_records.h"

#include <cstring>

namespace {

constexpr std::uint16_t biff8_version = 0x0600;
constexpr std::uint16_t globals_substream = 0x0005;
constexpr std::uint16_t worksheet_substream = 0x0010;
constexpr std::uint16_t utf16_code_page = 1200;
constexpr std::uint16_t text_number_format = 49;  // the built-in format "@"

void write_bof(biff_buffer& out, std::uint16_t substream) {
    out.record_header(0x0809, 16);
    out.u16(biff8_version);
    out.u16(substream);
    out.u16(0x0DBB);              // build
    out.u16(0x07CC);              // year
    out.u32(0);                   // file history
    out.u32(biff8_version >> 8);  // lowest version that can read the file
}

// Song Ti, 12 points, GB2312 character set: what a Chinese Excel shows by default.
void write_font(biff_buffer& out) {
    static const char16_t name[] = u"\u5B8B\u4F53";
    const std::uint16_t name_length = 2;
    out.record_header(0x0031, static_cast<std::uint16_t>(16 + 2 * name_length));
    out.u16(240);     // height in twips
    out.u16(0);       // no italic, strike-out, outline, shadow
    out.u16(0x7FFF);  // window text colour
    out.u16(400);     // normal weight
    out.u16(0);       // no super- or subscript
    out.u8(0);        // no underline
    out.u8(0);        // family
    out.u8(134);      // GB2312 character set
    out.u8(0);
    out.u8(static_cast<std::uint8_t>(name_length));
    out.u8(1);  // UTF-16 characters
    for (std::uint16_t i = 0; i < name_length; ++i)
        out.u16(name[i]);
}

struct extended_format {
    std::uint16_t font;
    std::uint16_t number_format;
    bool style;
    std::uint8_t used_attributes;
};

void write_xf(biff_buffer& out, const extended_format& xf) {
    out.record_header(0x00E0, 20);
    out.u16(xf.font);
    out.u16(xf.number_format);
    // locked; a style format has the style bit and no parent, a cell format has style 0
    out.u16(xf.style ? 0xFFF5 : 0x0001);
    out.u8(0x20);  // aligned at the bottom
    out.u8(0);     // no rotation
    out.u8(0);     // no indent
    out.u8(xf.used_attributes);
    out.u32(0);  // no borders
    out.u32(0);
    out.u16(0x20C0);  // pattern colours: system foreground and background
}

}  // namespace

void write_workbook_start(biff_buffer& out) {
    write_bof(out, globals_substream);

    out.record_header(0x0042, 2);  // CODEPAGE
    out.u16(utf16_code_page);

    out.record_header(0x003D, 18);  // WINDOW1
    out.u16(0);
    out.u16(0);
    out.u16(0x4000);
    out.u16(0x2000);
    out.u16(0x0038);  // scroll bars and sheet tabs shown
    out.u16(0);       // first sheet active
    out.u16(0);
    out.u16(1);    // one sheet selected
    out.u16(600);  // tab bar width ratio

    out.record_header(0x0022, 2);  // DATEMODE: 1900 dates
    out.u16(0);

    // Excel reads fonts 0 to 3 and skips number 4, so four are written.
    for (int i = 0; i < 4; ++i)
        write_font(out);

    write_xf(out, {0, 0, true, 0x00});
    for (std::uint16_t i = 1; i < 15; ++i)
        write_xf(out, {static_cast<std::uint16_t>(i <= 2 ? 1 : i <= 4 ? 2 : 0), 0, true, 0xF4});
    write_xf(out, {0, 0, false, 0x00});
    write_xf(out, {0, text_number_format, false, 0x04});  // the number format differs

    out.record_header(0x0293, 4);  // STYLE: "Normal" over format 0
    out.u16(0x8000);
    out.u8(0);
    out.u8(0xFF);
}

std::size_t write_sheet_entry(biff_buffer& out, const char* ascii_name) {
    const std::size_t length = std::strlen(ascii_name);
    out.record_header(0x0085, static_cast<std::uint16_t>(8 + length));  // BOUNDSHEET
    const std::size_t offset_position = out.size();
    out.u32(0);
    out.u8(0);  // visible
    out.u8(0);  // worksheet
    out.u8(static_cast<std::uint8_t>(length));
    out.u8(0);  // 8-bit characters
    out.append(ascii_name);
    return offset_position;
}

void write_end_of_file(biff_buffer& out) {
    out.record_header(0x000A, 0);
}

void write_sheet_start(biff_buffer& out) {
    write_bof(out, worksheet_substream);
}

void write_column_width(biff_buffer& out, std::uint16_t first, std::uint16_t last, std::uint16_t width) {
    out.record_header(0x007D, 12);  // COLINFO
    out.u16(first);
    out.u16(last);
    out.u16(width);
    out.u16(default_cell_format);
    out.u16(0);
    out.u16(0);
}

void write_dimensions(biff_buffer& out, std::uint32_t row_end, std::uint16_t column_end) {
    out.record_header(0x0200, 14);
    out.u32(0);
    out.u32(row_end);
    out.u16(0);
    out.u16(column_end);
    out.u16(0);
}

void write_window(biff_buffer& out) {
    out.record_header(0x023E, 18);  // WINDOW2
    // grid, headers and zeros shown, default grid colour, outline symbols, selected, shown
    out.u16(0x06B6);
    out.u16(0);   // top row
    out.u16(0);   // left column
    out.u16(64);  // grid colour
    out.u16(0);
    out.u16(0);  // zoom levels: default
    out.u16(0);
    out.u32(0);
}
