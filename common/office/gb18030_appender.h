#pragma once
// Workbook characters (UTF-16 units, or the 8-bit characters U+0000..U+00FF that BIFF8
// stores without their high byte) appended to a text in the programs' encoding, GB18030,
// through one table of all 65,536 units, so that a workbook of a million texts is converted
// without a call per text. Every character is kept: one of GBK as its GBK bytes (GB18030
// gives them the same), any other as its 4-byte GB18030 form, a surrogate pair as the
// 4 bytes of the character it stands for, and the 24 private-use characters of code page
// 936, which iconv cannot write, as the codes of text/private_use_characters.h. A lone
// surrogate, which stands for no character, becomes "?"; a NUL stays a NUL byte.

#include <cstddef>
#include <cstdint>
#include <string>

// The table is made once per process, when the first character beyond ASCII needs it.
class gb18030_appender {
public:
    void latin1(const unsigned char* characters, std::size_t count, std::string& out);
    // `count` units, two bytes each, little-endian.
    void utf16le(const unsigned char* units, std::size_t count, std::string& out);
    void utf16(char16_t unit, std::string& out);
    // Ends a text: a high surrogate still waiting for its partner becomes "?".
    void finish(std::string& out);

private:
    void append_beyond_ascii(char16_t unit, std::string& out);

    const std::uint32_t* table_ = nullptr;
    char16_t high_surrogate_ = 0;  // 0 when none waits
};
