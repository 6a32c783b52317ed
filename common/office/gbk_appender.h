#pragma once
// Workbook characters (UTF-16 units, or the 8-bit characters U+0000..U+00FF that BIFF8
// stores without their high byte) appended to a GBK text through one table of all 65,536
// units, so that a workbook of a million texts is converted without a call per text. The
// result is what wide_to_multibyte gives: a character GBK lacks, a surrogate pair and a
// lone surrogate each become one "?"; a NUL stays a NUL byte.

#include <cstddef>
#include <cstdint>
#include <string>

// The table is made once per process, when the first character beyond ASCII needs it.
class gbk_appender {
public:
    void latin1(const unsigned char* characters, std::size_t count, std::string& out);
    // `count` units, two bytes each, little-endian.
    void utf16le(const unsigned char* units, std::size_t count, std::string& out);
    void utf16(char16_t unit, std::string& out);
    // Ends a text: a high surrogate still waiting for its partner becomes "?".
    void finish(std::string& out);

private:
    void append_beyond_ascii(char16_t unit, std::string& out);

    const std::uint16_t* table_ = nullptr;
    bool high_surrogate_ = false;
};
