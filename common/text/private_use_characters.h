#pragma once
// The 24 private-use characters that code page 936 gave to GBK's vertical punctuation and
// to a few rare ideographs (GBK A6D9-A6F3, FE51-FEA0): databases filled through code page
// 936 hold them. GB18030 has since given those GBK codes to the standard characters
// (U+FE10-U+FE19, U+9FB4-U+9FBB, six of CJK Extension B), and iconv has no code for the
// private-use characters at all, so without this table they would become "?". The
// programs' texts give each of them four bytes:
// - the 18 whose GBK code went to U+FE10-U+FE19 or U+9FB4-U+9FBB take the four-byte code
//   that character had before (GB18030 now does the same); iconv reads none of these
//   codes, so no text that it converts today changes;
// - the 6 whose GBK code went to a character of Extension B keep no code of their own in
//   GB18030, and that GBK code stays with the Extension B character (texts, settings and
//   password hashes hold it so): they take the first codes after U+FFFF's 84 31 A4 39,
//   which no character has and iconv reads as not valid.
// Header only: the workbook code, which also builds alone, uses it too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct private_use_character {
    char16_t character;
    std::uint32_t text_code;  // its four bytes in the programs' texts, first byte highest
    std::uint16_t gbk_code;   // its two bytes under code page 936
    char32_t gbk_code_now;    // the character GB18030, and so the programs' texts, gives those two bytes
};

// clang-format off
inline constexpr private_use_character private_use_characters[] = {
    {u'\uE78D', 0x84318236, 0xA6D9, U'\uFE10'},
    {u'\uE78E', 0x84318238, 0xA6DA, U'\uFE12'},  // A6DA and A6DB went to U+FE12 and U+FE11
    {u'\uE78F', 0x84318237, 0xA6DB, U'\uFE11'},
    {u'\uE790', 0x84318239, 0xA6DC, U'\uFE13'},
    {u'\uE791', 0x84318330, 0xA6DD, U'\uFE14'},
    {u'\uE792', 0x84318331, 0xA6DE, U'\uFE15'},
    {u'\uE793', 0x84318332, 0xA6DF, U'\uFE16'},
    {u'\uE794', 0x84318333, 0xA6EC, U'\uFE17'},
    {u'\uE795', 0x84318334, 0xA6ED, U'\uFE18'},
    {u'\uE796', 0x84318335, 0xA6F3, U'\uFE19'},
    {u'\uE816', 0x8431A530, 0xFE51, U'\U00020087'},
    {u'\uE817', 0x8431A531, 0xFE52, U'\U00020089'},
    {u'\uE818', 0x8431A532, 0xFE53, U'\U000200CC'},
    {u'\uE81E', 0x82359037, 0xFE59, U'\u9FB4'},
    {u'\uE826', 0x82359038, 0xFE61, U'\u9FB5'},
    {u'\uE82B', 0x82359039, 0xFE66, U'\u9FB6'},
    {u'\uE82C', 0x82359130, 0xFE67, U'\u9FB7'},
    {u'\uE831', 0x8431A533, 0xFE6C, U'\U000215D7'},
    {u'\uE832', 0x82359131, 0xFE6D, U'\u9FB8'},
    {u'\uE83B', 0x8431A534, 0xFE76, U'\U0002298F'},
    {u'\uE843', 0x82359132, 0xFE7E, U'\u9FB9'},
    {u'\uE854', 0x82359133, 0xFE90, U'\u9FBA'},
    {u'\uE855', 0x8431A535, 0xFE91, U'\U000241FE'},
    {u'\uE864', 0x82359134, 0xFEA0, U'\u9FBB'},
};
// clang-format on

// The entry of `character`; nullptr when it is none of the 24.
constexpr const private_use_character* private_use_of_character(char32_t character) {
    if (character < 0xE78D || character > 0xE864)
        return nullptr;
    for (const private_use_character& entry : private_use_characters)
        if (entry.character == character)
            return &entry;
    return nullptr;
}

// The entry whose code in the programs' texts the first four bytes of `bytes` are.
constexpr const private_use_character* private_use_of_text_code(std::string_view bytes) {
    if (bytes.size() < 4)
        return nullptr;
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = code << 8 | static_cast<unsigned char>(bytes[i]);
    for (const private_use_character& entry : private_use_characters)
        if (entry.text_code == code)
            return &entry;
    return nullptr;
}

// The entry whose code page 936 code the first two bytes of `bytes` are.
constexpr const private_use_character* private_use_of_gbk_code(std::string_view bytes) {
    if (bytes.size() < 2)
        return nullptr;
    const auto code =
        static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
    for (const private_use_character& entry : private_use_characters)
        if (entry.gbk_code == code)
            return &entry;
    return nullptr;
}

inline void append_text_code(const private_use_character& entry, std::string& out) {
    out += {static_cast<char>(entry.text_code >> 24), static_cast<char>(entry.text_code >> 16 & 0xFF),
            static_cast<char>(entry.text_code >> 8 & 0xFF), static_cast<char>(entry.text_code & 0xFF)};
}

inline void append_gbk_code(const private_use_character& entry, std::string& out) {
    out += {static_cast<char>(entry.gbk_code >> 8), static_cast<char>(entry.gbk_code & 0xFF)};
}
