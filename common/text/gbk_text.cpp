#include "text/gbk_text.h"

namespace {

constexpr unsigned char byte_at(std::string_view text, std::size_t position) {
    return static_cast<unsigned char>(text[position]);
}

constexpr unsigned char fold_ascii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// Whether `needle` occurs at `position`, a character start of `text`. Case folding
// applies to single-byte characters only: a later byte of a longer character may look
// like an ASCII letter.
bool matches_at(std::string_view text, std::size_t position, std::string_view needle, bool ignore_case) {
    if (needle.size() > text.size() - position)
        return false;
    for (std::size_t i = 0; i < needle.size();) {
        std::size_t length = gbk_char_length(needle, i);
        for (std::size_t k = 0; k < length; ++k) {
            unsigned char a = byte_at(text, position + i + k);
            unsigned char b = byte_at(needle, i + k);
            if (ignore_case && length == 1 ? fold_ascii(a) != fold_ascii(b) : a != b)
                return false;
        }
        i += length;
    }
    return true;
}

// The first character start at or after `position`.
std::size_t boundary_at_or_after(std::string_view text, std::size_t position) {
    std::size_t at = 0;
    while (at < position && at < text.size())
        at += gbk_char_length(text, at);
    return at;
}

// gbk_find for a `from` already known to be a character start.
std::size_t find_from_boundary(std::string_view text, std::string_view needle, std::size_t from, bool ignore_case) {
    for (std::size_t at = from; at < text.size(); at += gbk_char_length(text, at))
        if (matches_at(text, at, needle, ignore_case))
            return at;
    return gbk_npos;
}

}  // namespace

std::size_t gbk_char_length(std::string_view text, std::size_t position) {
    const unsigned char lead = byte_at(text, position);
    if (lead <= 0x80 || position + 1 >= text.size())
        return 1;
    // GB18030's four-byte form: its second and fourth bytes are digits, which no two-byte
    // character has as its second byte.
    auto digit = [&](std::size_t at) { return byte_at(text, at) >= 0x30 && byte_at(text, at) <= 0x39; };
    auto lead_byte = [&](std::size_t at) { return byte_at(text, at) >= 0x81 && byte_at(text, at) <= 0xFE; };
    const bool four_bytes = lead_byte(position) && digit(position + 1) && position + 3 < text.size() &&
                            lead_byte(position + 2) && digit(position + 3);
    return four_bytes ? 4 : 2;
}

std::size_t gbk_find(std::string_view text, std::string_view needle, std::size_t from, bool ignore_case) {
    if (needle.empty() || from >= text.size())
        return gbk_npos;
    return find_from_boundary(text, needle, boundary_at_or_after(text, from), ignore_case);
}

std::size_t gbk_rfind(std::string_view text, std::string_view needle, std::size_t from, bool ignore_case) {
    if (needle.empty())
        return gbk_npos;
    std::size_t last = gbk_npos;
    for (std::size_t at = 0; at < text.size() && at <= from; at += gbk_char_length(text, at))
        if (matches_at(text, at, needle, ignore_case))
            last = at;
    return last;
}

bool gbk_equal_ignore_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && matches_at(a, 0, b, true);
}

std::vector<std::string> split_text(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t piece_start = 0;
    std::size_t search_from = 0;
    for (;;) {
        std::size_t found = find_from_boundary(text, separator, search_from, false);
        if (found == gbk_npos)
            break;
        pieces.emplace_back(text.substr(piece_start, found - piece_start));
        piece_start = found + separator.size();
        // A separator that is not whole characters may end inside one.
        search_from = found;
        while (search_from < piece_start)
            search_from += gbk_char_length(text, search_from);
    }
    if (piece_start < text.size())
        pieces.emplace_back(text.substr(piece_start));
    return pieces;
}

std::size_t blank_length_at(std::string_view text, std::size_t position) {
    if (position >= text.size())
        return 0;
    if (text[position] == ' ')
        return 1;
    if (position + 1 < text.size() && byte_at(text, position) == 0xA1 && byte_at(text, position + 1) == 0xA1)
        return 2;
    return 0;
}

bool is_blank_text(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t blank = blank_length_at(text, at);
        if (blank == 0)
            return false;
        at += blank;
    }
    return true;
}

std::string trim_blanks(std::string_view text) {
    std::size_t begin = 0;
    while (std::size_t blank = blank_length_at(text, begin))
        begin += blank;
    // Walk forward so that a trailing A1 A1 is taken as a blank only when it is a whole
    // character, not the second byte of one and the first of the next.
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        std::size_t blank = blank_length_at(text, at);
        std::size_t length = blank ? blank : gbk_char_length(text, at);
        at += length;
        if (!blank)
            end = at;
    }
    return std::string(text.substr(begin, end - begin));
}

std::string skip_leading_control_and_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && byte_at(text, begin) >= 1 && byte_at(text, begin) <= 32)
        ++begin;
    return std::string(text.substr(begin));
}
