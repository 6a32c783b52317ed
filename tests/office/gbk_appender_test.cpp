/*
 * Checks gbk_appender against the programs' own wide_to_multibyte conversion. It is tested on
 * every UTF-16 unit alone, on a run holding a surrogate pair and lone surrogates, and on Latin-1
 * bytes. Both the unit-by-unit and the little-endian byte entries are fed the run. A character GBK
 * lacks comes out as one "?", as here 😀 and £ do.
 */
#include "office/gbk_appender.h"

#include "text/encoding.h"

#include <gtest/gtest.h>

namespace {

// The table gives for every UTF-16 unit what iconv gives for it alone.
TEST(GbkAppender, EveryUnitAsIconvConvertsIt) {
    gbk_appender gbk;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        // Surrogates are skipped because a lone half stands for no character; the second test
        // covers them.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;
        std::string ours;
        gbk.utf16(static_cast<char16_t>(unit), ours);
        ASSERT_EQ(ours, wide_to_multibyte(std::u16string(1, static_cast<char16_t>(unit)))) << std::hex << unit;
    }
}

TEST(GbkAppender, SurrogatesNulAndLatin1) {
    const std::u16string wide = u"a\U0001F600b\xD800"
                                u"c\xDC00"
                                u"d";
    gbk_appender gbk;
    std::string ours;
    for (char16_t unit : wide)
        gbk.utf16(unit, ours);
    gbk.finish(ours);
    EXPECT_EQ(ours, wide_to_multibyte(wide));
    EXPECT_EQ(ours, "a?b?c?d");
    // the same as little-endian bytes, a pair cut between two runs
    std::string bytes;
    for (char16_t unit : wide + u"中\xD83D")
        bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string from_bytes;
    // The count is in UTF-16 units, since data + 4 then skips two units. This first run is "a" and
    // only the high half of 😀, so the appender must hold that half over to the next call.
    gbk.utf16le(data, 2, from_bytes);
    gbk.utf16le(data + 4, wide.size() - 2 + 2, from_bytes);
    // The trailing \xD83D has no low half, so only finish turns it into "?".
    gbk.finish(from_bytes);
    EXPECT_EQ(from_bytes, "a?b?c?d"_gbk + "中?"_gbk);

    const unsigned char latin1[] = {'x', 0, 0xD7, 0xE9, 0xA3};
    std::string text;
    gbk.latin1(latin1, sizeof latin1, text);
    EXPECT_EQ(text, std::string("x\0", 2) + "×é?"_gbk);
}

}  // namespace
