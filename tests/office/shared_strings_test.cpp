/*
 * Tests that the shared string table writes its texts into an SST record and CONTINUE records in
 * which each string header and each character stays whole, that add returns each text's index, and
 * that the table ends with an EXTSST record. The test parses the written bytes with its own
 * helpers. records_of splits a stream into records by their 4-byte headers. read_strings walks the
 * SST data across CONTINUE records, rebuilding each string as UTF-16 and noting where its header
 * sits. Each rebuilt string is compared with the GBK decoding of its input.
 */
#include "office/shared_strings.h"

#include "boundary_strings.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Little-endian: the low byte comes first, so the bytes 0x34 0x12 give 0x1234; the two bytes from
// at are not range-checked.
std::uint16_t u16_at(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                  << 8);
}
// The second 16-bit half is shifted up by 16, so the bytes 01 00 02 00 give 0x00020001.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    return u16_at(bytes, at) | static_cast<std::uint32_t>(u16_at(bytes, at + 2)) << 16;
}

// One BIFF record: where its 4-byte header starts in the stream, its record number, and its body
// without the header.
struct record {
    std::size_t header_position;
    std::uint16_t number;
    std::string data;
};

// Each header holds the number and then the length, both 16 bits, and the walk stops when fewer
// than 4 bytes remain; substr clips a length that runs past the end.
std::vector<record> records_of(const std::string& stream) {
    std::vector<record> records;
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const std::uint16_t length = u16_at(stream, at + 2);
        records.push_back({at, u16_at(stream, at), stream.substr(at + 4, length)});
        at += 4 + length;
    }
    return records;
}

// Both positions are of the string's header; record_offset counts its record's 4-byte header too,
// as EXTSST does.
struct stored_string {
    std::u16string text;
    std::size_t stream_position;  // of its header
    std::size_t record_offset;    // from the start of its record's header
};

// Reads the strings of SST and its CONTINUE records back, failing the test where a
// header or a character is cut.
std::vector<stored_string> read_strings(const std::vector<record>& records, std::uint32_t& total,
                                        std::uint32_t& unique) {
    std::vector<stored_string> strings;
    std::size_t piece = 0;
    // 8 skips the SST's two 32-bit counts that start the first record's data.
    std::size_t at = 8;
    total = u32_at(records[0].data, 0);
    unique = u32_at(records[0].data, 4);
    auto next_piece = [&] {
        ++piece;
        at = 0;
        EXPECT_LT(piece, records.size());
        EXPECT_EQ(records[piece].number, 0x003C) << "a CONTINUE record follows";
    };
    // Stops once all unique strings are read, or when the records run out.
    while (strings.size() < unique && piece < records.size()) {
        // A header never follows an option byte: a string that ended exactly at a record's end
        // puts the next header at offset 0 of the next record.
        if (at == records[piece].data.size())
            next_piece();
        const std::string& data = records[piece].data;
        EXPECT_LE(at + 3, data.size()) << "string header cut at string " << strings.size();
        // For a header at data offset 0 of a record whose header starts at 8227, this gives 8231
        // and 4.
        stored_string s{{}, records[piece].header_position + 4 + at, at + 4};
        // A string header is a 16-bit character count followed by an option byte whose bit 0 marks
        // UTF-16 characters.
        std::size_t left = u16_at(data, at);
        bool wide = data[at + 2] & 1;
        at += 3;
        while (left > 0) {
            if (at == records[piece].data.size()) {
                next_piece();
                // Characters that go on into a CONTINUE record get a fresh option byte, so a
                // string can switch between 8-bit and UTF-16 at a record edge.
                wide = records[piece].data[at++] & 1;  // the option byte starts again
            }
            const std::string& part = records[piece].data;
            const std::size_t unit = wide ? 2 : 1;
            EXPECT_GE(part.size() - at, unit) << "character cut at string " << strings.size();
            for (; left > 0 && at + unit <= part.size(); --left, at += unit)
                s.text.push_back(wide ? u16_at(part, at) : static_cast<unsigned char>(part[at]));
            // Characters remain, yet the loop stopped before the record's end: a UTF-16 unit
            // straddles the edge.
            if (left > 0 && at != part.size())
                return strings;  // a cut character: reported above
        }
        strings.push_back(s);
    }
    return strings;
}

TEST(SharedStrings, RecordLimitsKeepHeadersAndCharactersWhole) {
    const std::vector<std::string> texts = boundary_strings();
    biff_buffer out;
    // With 3 bytes in front, EXTSST positions must count from the stream's start, which is why
    // header_position is shifted back by 3 below.
    out.append("pre");  // the table starts inside a stream, not at its beginning
    {
        shared_string_table table(out);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(table.add(texts[i]), i);
        EXPECT_EQ(table.add(texts[3]), 3u);  // a repeat names the first
        EXPECT_EQ(table.add(texts[0]), 0u);
        table.finish();
    }
    std::vector<record> records = records_of(out.bytes().substr(3));
    for (auto& r : records)
        r.header_position += 3;
    // The layout checks below use the SST, two CONTINUE records and an EXTSST.
    ASSERT_GE(records.size(), 4u);
    ASSERT_EQ(records[0].number, 0x00FC);
    for (const auto& r : records)
        EXPECT_LE(r.data.size(), 8224u);

    std::uint32_t total = 0, unique = 0;
    const std::vector<stored_string> strings = read_strings(records, total, unique);
    // total counts every add, the two repeats included, while unique counts distinct texts.
    EXPECT_EQ(total, texts.size() + 2);
    EXPECT_EQ(unique, texts.size());
    ASSERT_EQ(strings.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(strings[i].text, multibyte_to_wide(texts[i], code_page_gbk)) << "string " << i;

    // The layout met each case it was built for.
    EXPECT_EQ(strings[1].record_offset, 4u) << "a header that does not fit starts a record";
    // A record ends a byte short of 8224 when the one byte left cannot hold a two-byte character.
    EXPECT_EQ(records[1].data.size(), 8223u) << "one odd byte left for a UTF-16 character";
    EXPECT_EQ(records[2].data[0], 1) << "UTF-16 characters go on after an option byte";
    EXPECT_EQ(records[3].data[0], 0) << "8-bit characters go on after an option byte";

    // EXTSST: per bucket, where its first string starts.
    const record& extsst = records.back();
    ASSERT_EQ(extsst.number, 0x00FF);
    // Then 8 bytes per bucket: a 32-bit stream position, a 16-bit offset within its record, and
    // two bytes not checked here.
    const std::size_t per_bucket = u16_at(extsst.data, 0);
    EXPECT_GE(per_bucket, 8u);
    // Rounded up: for example, 20 texts at 8 per bucket give 3 buckets.
    const std::size_t buckets = (texts.size() + per_bucket - 1) / per_bucket;
    EXPECT_LE(buckets, 128u);
    ASSERT_EQ(extsst.data.size(), 2 + 8 * buckets);
    for (std::size_t b = 0; b < buckets; ++b) {
        const stored_string& first = strings[b * per_bucket];
        EXPECT_EQ(u32_at(extsst.data, 2 + 8 * b), first.stream_position) << "bucket " << b;
        EXPECT_EQ(u16_at(extsst.data, 6 + 8 * b), first.record_offset) << "bucket " << b;
    }
}

// An empty table still writes an SST with both counts zero, and an EXTSST with 8 strings per
// bucket and no buckets.
TEST(SharedStrings, EmptyTable) {
    biff_buffer out;
    {
        shared_string_table table(out);
        table.finish();
    }
    const std::vector<record> records = records_of(out.bytes());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].data, std::string(8, '\0'));
    EXPECT_EQ(records[1].number, 0x00FF);
    EXPECT_EQ(records[1].data, std::string("\x08\x00", 2));
}

// The limit is 32767 characters, not bytes: 32767 two-byte GBK characters pass, but one more
// character of either kind is refused.
TEST(SharedStrings, TextLongerThanACellHoldsIsRefused) {
    biff_buffer out;
    shared_string_table table(out);
    EXPECT_TRUE(table.add(std::string(32767, 'x')));
    std::string wide;
    for (int i = 0; i < 32767; ++i)
        wide += "中"_gbk;
    EXPECT_TRUE(table.add(wide));
    EXPECT_FALSE(table.add(std::string(32768, 'y')));
    EXPECT_FALSE(table.add(wide + "a"));
    EXPECT_EQ(table.add("after"), 2u) << "a refused text takes no index";
}

}  // namespace
