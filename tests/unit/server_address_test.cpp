#include "db/server_address.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(server_address_test, stored_text_decodes_to_the_local_server) {
    EXPECT_EQ(stored_server_address.size(), 36u);
    EXPECT_EQ(decoding_alphabet.size(), 62u);
    EXPECT_EQ(std::set<char>(decoding_alphabet.begin(), decoding_alphabet.end()).size(), 62u);
    EXPECT_EQ(decode_server_address(), "127.0.0.1");
}

TEST(server_address_test, base64_groups_and_the_cut_of_the_last_group) {
    struct base64_case {
        const char* text;
        std::string bytes;
    };
    const base64_case cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"QUJD REVG", "ABCDEF"},     // spaces are removed
        {"QUJD\r\nREVG", "ABCDEF"},  // and CR LF pairs
        {"QUJDRA", "ABCD"},          // a short group without "=" ends with the text
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

TEST(server_address_test, character_pairs_give_one_byte_each) {
    // ((b div 8) * 62 + a) mod 256, xor (b mod 8)
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // a = 49 ('x'), b = 0 ('A'): 49 = '1'
    EXPECT_EQ(decode_character_pairs("xA", alphabet), "1");
    // a = 0, b = 9 ('J'): (1 * 62 + 0) ^ 1 = 63 = '?'
    EXPECT_EQ(decode_character_pairs("AJ", alphabet), "?");
    // stops at the first zero byte; a lone last character is ignored
    EXPECT_EQ(decode_character_pairs("xAAAxAx", alphabet), "1");
}

}  // namespace
