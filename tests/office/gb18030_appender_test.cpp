#include "office/gb18030_appender.h"

#include "office_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The table gives for every UTF-16 unit what the programs' own conversion gives for it
// alone, and every unit but a surrogate is a character with a code: none comes out as "?"
// (the private-use characters that iconv has no code for included).
TEST(Gb18030Appender, EveryUnitAsTheProgramsConvertIt) {
    gb18030_appender appender;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        std::string ours;
        appender.utf16(static_cast<char16_t>(unit), ours);
        ASSERT_EQ(ours, gb18030_of_utf16(std::u16string(1, static_cast<char16_t>(unit)))) << std::hex << unit;
        ASSERT_TRUE(ours != "?" || unit == '?') << std::hex << unit;
    }
    std::string private_use;
    for (char16_t unit : std::u16string_view(u"\uE78D\uE855"))
        appender.utf16(unit, private_use);
    EXPECT_EQ(private_use, "\x84\x31\x82\x36\x84\x31\xA5\x35");
}

// Characters beyond U+FFFF from their surrogate pairs, also where a pair is cut between two
// runs; lone surrogates, which stand for no character, as "?"; NUL and Latin-1.
TEST(Gb18030Appender, SurrogatesNulAndLatin1) {
    const std::u16string wide = u"a\U0001F600b\xD800"
                                u"c\xDC00"
                                u"d\U00020000\U0010FFFF\U00010000";
    gb18030_appender appender;
    std::string ours;
    for (char16_t unit : wide)
        appender.utf16(unit, ours);
    appender.finish(ours);
    EXPECT_EQ(ours, "a\x94\x39\xFC\x36"
                    "b?c?d\x95\x32\x82\x36\xE3\x32\x9A\x35\x90\x30\x81\x30");
    EXPECT_EQ(ours, gb18030_of_utf8("a😀b?c?d𠀀\U0010FFFF\U00010000"));

    std::string bytes;
    for (char16_t unit : wide + u"中\xD83D")
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string from_bytes;
    appender.utf16le(data, 2, from_bytes);  // ends between the two halves of 😀
    appender.utf16le(data + 4, wide.size() - 2 + 2, from_bytes);
    appender.finish(from_bytes);
    EXPECT_EQ(from_bytes, ours + gb18030_of_utf8("中?"));

    const unsigned char latin1[] = {'x', 0, 0xD7, 0xE9, 0xA3, 0xA0};
    std::string text;
    appender.latin1(latin1, sizeof latin1, text);
    EXPECT_EQ(text, std::string("x\0", 2) + gb18030_of_utf8("×é£\u00A0"));
}

}  // namespace
