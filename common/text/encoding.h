#pragma once
// Conversions between the programs' texts and the database's UTF-8 (code page 65001).
//
// The programs hold their texts in GB18030 (code page 54936), a superset of GBK (code page
// 936): every character GBK has keeps its GBK bytes (the euro sign too, as GBK's single
// byte 0x80), and every other character takes GB18030's form (two bytes, or four: lead
// 0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39). So texts, settings files and password bytes
// written while the programs held GBK read and compare as they did, and no character is
// lost on the way to or from the database or the widgets. The names still say "gbk".
//
// Every conversion gives the whole text. Only an input byte sequence that is not valid
// becomes "?": the 24 private-use characters that databases written through code page 936
// hold, for which iconv has no GB18030 code, take codes of our own
// (text/private_use_characters.h) and come back out as the same characters.

#include <span>
#include <string>
#include <string_view>

inline constexpr int code_page_gbk = 54936;  // the programs' own code page, see above
inline constexpr int code_page_utf8 = 65001;

// UTF-16 string of a text in the given code page (the programs' own, or 65001).
std::u16string multibyte_to_wide(std::string_view text, int code_page = code_page_utf8);
// The text of a UTF-16 string in the given code page (the programs' own code page when
// none is given).
std::string wide_to_multibyte(std::u16string_view wide, int code_page = code_page_gbk);

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

// utf8_to_gbk of each text of `utf8` into the string at the same place of `gbk` (which
// holds as many): for the many cells of a list read from the database, converted together
// rather than one by one.
void utf8_to_gbk_each(std::span<const std::string_view> utf8, std::span<std::string> gbk);

// The text as the programs held it when they knew GBK alone: each character that GBK
// lacks is a "?", and the private-use characters of code page 936 have their two bytes
// there. Only for matching what was stored in that form (a password hashed then).
std::string gbk_only_form(std::string_view gbk);

// The programs' text of a UTF-8 source literal: "信息："_gbk.
inline std::string operator""_gbk(const char* utf8, std::size_t length) {
    return utf8_to_gbk(std::string_view(utf8, length));
}
