#pragma once
// Workbook characters (UTF-16 units, or the 8-bit characters U+0000..U+00FF that BIFF8
// stores without their high byte) appended to a GBK text through one table of all 65,536
// units, so that a workbook of a million texts is converted without a call per text. The
// result is what wide_to_multibyte gives: a character GBK lacks, a surrogate pair and a
// lone surrogate each become one "?"; a NUL stays a NUL byte.

#include <cstddef>
#include <cstdint>
#include <string>

class gbk_appender {
public:
    gbk_appender();

    void latin1(const unsigned char* characters, std::size_t count, std::string& out);
    // `count` units, two bytes each, little-endian.
    void utf16le(const unsigned char* units, std::size_t count, std::string& out);
    void utf16(char16_t unit, std::string& out);
    // Ends a text: a high surrogate still waiting for its partner becomes "?".
    void finish(std::string& out);

private:
    const std::uint16_t* table_;
    bool high_surrogate_ = false;
};
