#include "office/gb18030_appender.h"

#include "text/private_use_characters.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <stdexcept>

namespace {

constexpr std::uint32_t unmappable = 0xFFFFFFFF;  // no GB18030 code has it

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool is_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The length of the GB18030 character that starts with `lead` and `second`.
std::size_t character_length(unsigned char lead, unsigned char second) {
    if (lead < 0x80)
        return 1;
    return second >= 0x30 && second <= 0x39 ? 4 : 2;
}

// GB18030 code of every UTF-16 unit, its bytes read as one big-endian number: one byte
// below 0x80, two bytes, or four. Made once by converting all units through iconv in
// blocks; a unit iconv refuses (the surrogates) is skipped and stays unmappable.
std::unique_ptr<std::uint32_t[]> make_table() {
    auto table = std::make_unique<std::uint32_t[]>(0x10000);
    for (std::size_t i = 0; i < 0x10000; ++i)
        table[i] = unmappable;
    iconv_t converter = iconv_open("GB18030", "UTF-16LE");
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv cannot convert UTF-16 to GB18030");
    constexpr std::size_t block = 256;
    char input[block * 2];
    char output[block * 4];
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
            for (const char* p = output; p < out; ++unit) {
                const auto lead = static_cast<unsigned char>(p[0]);
                const auto second = p + 1 < out ? static_cast<unsigned char>(p[1]) : 0;
                const std::size_t length = std::min(character_length(lead, second), static_cast<std::size_t>(out - p));
                std::uint32_t code = 0;
                for (std::size_t i = 0; i < length; ++i)
                    code = code << 8 | static_cast<unsigned char>(*p++);
                table[unit] = code;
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
    // The programs' texts keep GBK's single byte for the euro sign, where GB18030 has A2 E3,
    // and give the private-use characters that iconv cannot write codes of their own.
    table[0x20AC] = 0x80;
    for (const private_use_character& entry : private_use_characters)
        table[entry.character] = entry.text_code;
    return table;
}

const std::uint32_t* gb18030_table() {
    static const std::unique_ptr<std::uint32_t[]> table = make_table();
    return table.get();
}

void append_code(std::uint32_t code, std::string& out) {
    if (code == unmappable) {
        out.push_back('?');
    } else if (code < 0x100) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    } else {
        out.push_back(static_cast<char>(code >> 24));
        out.push_back(static_cast<char>(code >> 16 & 0xFF));
        out.push_back(static_cast<char>(code >> 8 & 0xFF));
        out.push_back(static_cast<char>(code & 0xFF));
    }
}

// A character beyond U+FFFF: GB18030 counts them in order from 0x90308130 (U+10000) on,
// each 4-byte code a number in mixed radix (10, 126, 10 below the lead byte).
void append_supplementary(char16_t high, char16_t low, std::string& out) {
    const std::uint32_t character = 0x10000 + ((high - 0xD800u) << 10 | (low - 0xDC00u));
    std::uint32_t linear = character - 0x10000 + 189000;  // 189,000: the place of 0x90308130
    const auto fourth = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const auto third = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    const auto second = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const auto first = static_cast<char>(0x81 + linear);
    out += {first, second, third, fourth};
}

}  // namespace

void gb18030_appender::append_beyond_ascii(char16_t unit, std::string& out) {
    if (!table_)
        table_ = gb18030_table();
    append_code(table_[unit], out);
}

void gb18030_appender::latin1(const unsigned char* characters, std::size_t count, std::string& out) {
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

void gb18030_appender::utf16le(const unsigned char* units, std::size_t count, std::string& out) {
    if (!table_)
        table_ = gb18030_table();
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t unit = static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8);
        if (unit < 0x80 && !high_surrogate_)
            out.push_back(static_cast<char>(unit));
        else if (!high_surrogate_ && !is_surrogate(unit))
            append_code(table_[unit], out);
        else
            utf16(unit, out);
    }
}

void gb18030_appender::utf16(char16_t unit, std::string& out) {
    if (high_surrogate_) {
        const char16_t high = high_surrogate_;
        high_surrogate_ = 0;
        if (is_low_surrogate(unit)) {
            append_supplementary(high, unit, out);
            return;
        }
        out.push_back('?');  // a high surrogate without its partner
    }
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
        return;
    }
    if (unit < 0x80)
        out.push_back(static_cast<char>(unit));
    else
        append_beyond_ascii(unit, out);  // a lone low surrogate is unmappable: "?"
}

void gb18030_appender::finish(std::string& out) {
    if (high_surrogate_) {
        high_surrogate_ = 0;
        out.push_back('?');
    }
}
