#pragma once
// Helpers for the programs' texts: GB18030 byte strings, a superset of GBK (see
// text/encoding.h).
//
// Positions are 0-based byte indexes. A byte from 0x81 up starts a character of two bytes,
// or of four when the next three are 0x30-0x39, 0x81-0xFE, 0x30-0x39; a lead byte at the
// very end of a text stands alone, and 0x80 (GBK's euro sign) is a character of its own.
// A search steps over characters whole, so it never finds a match that starts inside one.
// A blank is an ASCII space or the full-width space (A1 A1); tab, CR and LF are not blanks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t gbk_npos = std::string_view::npos;

// 1, 2 or 4: the length of the character that starts at `position` (< text.size()).
std::size_t gbk_char_length(std::string_view text, std::size_t position);

// First match of `needle` starting at or after `from`; gbk_npos when there is none or the
// needle is empty. `ignore_case` folds ASCII letters only, never a byte inside a character.
std::size_t gbk_find(std::string_view text, std::string_view needle, std::size_t from = 0, bool ignore_case = false);
// Last match of `needle` starting at or before `from`; gbk_npos when there is none.
std::size_t gbk_rfind(std::string_view text, std::string_view needle, std::size_t from = gbk_npos,
                      bool ignore_case = false);

// Equality that ignores the case of ASCII letters (not of bytes inside a character).
bool gbk_equal_ignore_case(std::string_view a, std::string_view b);

// The pieces between the separators, in order, empty pieces included; the piece after
// the last separator only when it is not empty. An empty text gives no pieces; an empty
// separator gives the text as its only piece.
std::vector<std::string> split_text(std::string_view text, std::string_view separator);

// 1 for an ASCII space at `position`, 2 for a full-width space there, else 0.
std::size_t blank_length_at(std::string_view text, std::size_t position);
// True when the text holds nothing but blanks (also when it is empty).
bool is_blank_text(std::string_view text);
// The text without the blanks at both ends.
std::string trim_blanks(std::string_view text);

// The text without its leading bytes 1 to 32 (control characters and the space).
std::string skip_leading_control_and_space(std::string_view text);
