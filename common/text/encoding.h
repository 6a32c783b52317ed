#pragma once
// Conversions between the programs' GBK texts (code page 936) and the database's UTF-8
// (code page 65001). Every conversion gives the whole text; a character the target code
// page lacks, or an input byte sequence that is not valid, becomes "?".

#include <span>
#include <string>
#include <string_view>

inline constexpr int code_page_gbk = 936;
inline constexpr int code_page_utf8 = 65001;

// UTF-16 string of a text in the given code page (936 or 65001).
std::u16string multibyte_to_wide(std::string_view text, int code_page = code_page_utf8);
// The text of a UTF-16 string in the given code page (the programs' own code page, 936,
// when none is given).
std::string wide_to_multibyte(std::u16string_view wide, int code_page = code_page_gbk);

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

// utf8_to_gbk of each text of `utf8` into the string at the same place of `gbk` (which
// holds as many): for the many cells of a list read from the database, converted together
// rather than one by one.
void utf8_to_gbk_each(std::span<const std::string_view> utf8, std::span<std::string> gbk);

// GBK text of a UTF-8 source literal: "信息："_gbk.
inline std::string operator""_gbk(const char* utf8, std::size_t length) {
    return utf8_to_gbk(std::string_view(utf8, length));
}
