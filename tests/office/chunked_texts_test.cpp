// Texts kept in pieces: every text reads back as it was stored, whatever its length and
// wherever the pieces end, also one longer than a piece and one that outgrows the room it
// was opened with.

#include "office/chunked_texts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

struct stored_text {
    std::size_t start;
    std::string text;
};

// A text of `length` bytes that differs from its neighbours.
std::string text_of_length(std::size_t length, std::size_t seed) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>('a' + (seed * 7 + i) % 26);
    return text;
}

TEST(ChunkedTexts, EveryTextReadsBackAsStored) {
    struct text_case {
        std::size_t length;
        bool piece_by_piece;
        std::size_t expected;  // the room an open text asks for
    };
    // clang-format off
    const text_case cases[] = {
        {0, false, 0}, {1, false, 0}, {22, false, 0}, {5000, false, 0}, {70000, false, 0},
        {300000, false, 0},                           // longer than a piece
        {0, true, 4}, {3, true, 12}, {8000, true, 32000}, {9000, true, 100},  // room too small
        {262140, true, 262140}, {400000, true, 1000},  // longer than a piece, piece by piece
    };
    // clang-format on
    chunked_texts texts;
    std::vector<stored_text> stored;
    for (std::size_t round = 0; round < 40; ++round) {
        for (const text_case& c : cases) {
            const std::string text = text_of_length(c.length, stored.size());
            if (c.piece_by_piece) {
                std::string& buffer = texts.open(c.expected);
                const std::size_t start = texts.end();
                for (std::size_t at = 0; at < text.size(); at += 1000)
                    buffer.append(text, at, 1000);
                ASSERT_EQ(texts.end() - start, text.size());
                stored.push_back({start, text});
            } else {
                stored.push_back({texts.append(text), text});
            }
            // Many small ones between the cases, so that pieces end anywhere.
            for (std::size_t i = 0; i < round * 37 % 500; ++i) {
                const std::string small = text_of_length(i % 30, stored.size());
                stored.push_back({texts.append(small), small});
            }
        }
    }
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(texts.view(stored[i].start, stored[i].text.size()), stored[i].text) << "text " << i;
}

}  // namespace
