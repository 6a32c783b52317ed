/*
 * Appends workbook characters to a GBK text through a table of each UTF-16 unit's GBK code, built
 * from iconv when the first character beyond ASCII needs it and then shared by every appender.
 * latin1 and utf16le copy ASCII straight through and look other units up. Surrogates go through
 * utf16, whose one state, a waiting high surrogate, lasts from call to call until finish turns it
 * into "?" at a text's end.
 */
#include "office/gbk_appender.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Every entry starts as this and keeps it where iconv writes no character; append_code turns it
// into "?".
constexpr std::uint16_t unmappable = 0xFFFF;  // no GBK code has it

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// GBK code of every UTF-16 unit: one byte below 0x100, else lead and trail byte. Made once
// by converting all units through iconv in blocks; a unit iconv refuses is skipped and
// marked unmappable, and the output of the units before it is taken one character each.
std::unique_ptr<std::uint16_t[]> make_table() {
    auto table = std::make_unique<std::uint16_t[]>(0x10000);
    for (std::size_t i = 0; i < 0x10000; ++i)
        table[i] = unmappable;
    iconv_t converter = iconv_open("CP936//NOTRANSLIT", "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert UTF-16 to GBK");
    constexpr std::size_t block = 256;
    // Blocks start on multiples of 256, so within a block no high surrogate (D800..DBFF) is ever
    // followed by a low one (DC00..DFFF).
    char input[block * 2];
    // Two bytes for each unit, the longest GBK code.
    char output[block * 2];
    for (std::size_t first = 0; first < 0x10000; first += block) {
        for (std::size_t i = 0; i < block; ++i) {
            input[2 * i] = static_cast<char>((first + i) & 0xFF);
            input[2 * i + 1] = static_cast<char>((first + i) >> 8);
        }
        std::size_t unit = first;
        char* in = input;
        std::size_t in_left = sizeof input;
        while (in_left > 0) {
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
            char* out = output;
            std::size_t out_left = sizeof output;
            const std::size_t rc = iconv(converter, &in, &in_left, &out, &out_left);
            const int error = errno;
            // The output holds one character for each converted unit, in order, so each character
            // read belongs to the next unit. A lead byte 0x81..0xFE takes the byte after it
            // (U+4E2D, written D6 D0, gives 0xD6D0); any other byte stands alone.
            for (const char* p = output; p < out; ++unit) {
                const auto lead = static_cast<unsigned char>(*p++);
                if (lead >= 0x81 && lead <= 0xFE && p < out)
                    table[unit] = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(*p++));
                else
                    table[unit] = lead;
            }
            if (rc != static_cast<std::size_t>(-1))
                continue;
            if (error != EILSEQ && error != EINVAL)
                break;  // the rest of the block stays unmappable
            // The unit at `in` cannot be converted: it stays unmappable.
            in += 2;
            in_left -= 2;
            ++unit;
        }
    }
    iconv_close(converter);
    return table;
}

// As a function-local static, the table is built once even if threads ask for it at the same time;
// if make_table throws, the next call tries again.
const std::uint16_t* gbk_table() {
    static const std::unique_ptr<std::uint16_t[]> table = make_table();
    return table.get();
}

// A code below 0x100 is one byte; any other is its lead byte, then its trail byte.
void append_code(std::uint16_t code, std::string& out) {
    if (code == unmappable) {
        out.push_back('?');
    } else if (code < 0x100) {
        out.push_back(static_cast<char>(code));
    } else {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
}

}  // namespace

void gbk_appender::append_beyond_ascii(char16_t unit, std::string& out) {
    if (!table_)
        table_ = gbk_table();
    append_code(table_[unit], out);
}

void gbk_appender::latin1(const unsigned char* characters, std::size_t count, std::string& out) {
    // Ends any text in progress first, so a high surrogate left by an earlier utf16 call becomes
    // "?" here instead of pairing with these characters.
    finish(out);
    std::size_t ascii = 0;
    while (ascii < count && characters[ascii] < 0x80)
        ++ascii;
    out.append(reinterpret_cast<const char*>(characters), ascii);
    for (std::size_t i = ascii; i < count; ++i) {
        if (characters[i] < 0x80)
            out.push_back(static_cast<char>(characters[i]));
        else
            append_beyond_ascii(characters[i], out);
    }
}

void gbk_appender::utf16le(const unsigned char* units, std::size_t count, std::string& out) {
    if (!table_)
        table_ = gbk_table();
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        // While no high surrogate waits, ASCII and non-surrogate units skip utf16's checks. A
        // surrogate, or any unit that follows a high surrogate, goes through utf16 for pairing.
        if (unit < 0x80 && !high_surrogate_)
            out.push_back(static_cast<char>(unit));
        else if (!high_surrogate_ && (unit < 0xD800 || unit > 0xDFFF))
            append_code(table_[unit], out);
        else
            utf16(unit, out);
    }
}

void gbk_appender::utf16(char16_t unit, std::string& out) {
    // A waiting high surrogate gives one "?" whatever follows. D83D DE00 gives "?" alone; D83D
    // 0041 gives "?A", because 0041 is then handled below as a unit of its own.
    if (high_surrogate_) {
        high_surrogate_ = false;
        out.push_back('?');  // a pair, or a lone high surrogate: one "?" either way
        if (is_low_surrogate(unit))
            return;
    }
    if (is_high_surrogate(unit)) {
        high_surrogate_ = true;
        return;
    }
    if (unit < 0x80)
        out.push_back(static_cast<char>(unit));
    else
        append_beyond_ascii(unit, out);
}

void gbk_appender::finish(std::string& out) {
    if (high_surrogate_) {
        high_surrogate_ = false;
        out.push_back('?');
    }
}
