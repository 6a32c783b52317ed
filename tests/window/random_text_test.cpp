// Random numbers and letters for table names.

#include "platform/random_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// Each case pairs the arguments to random_in_range with the bounds a draw must meet; they differ
// only where draws are capped, so 100..1000000 reaches at most 100 + 32767.
struct range_case {
    std::int64_t low, high;
    std::int64_t min, max;  // what every draw lies in
};

TEST(random_in_range, draws_lie_in_the_range) {
    const std::vector<range_case> cases = {
        {97, 122, 97, 122}, {65, 90, 65, 90},
        {5, 5, 5, 5},       {0, 0, 0, 32767},  // high 0 stands for 2147483647; draws have 15 bits
        {-10, 10, -10, 10}, {100, 1000000, 100, 100 + 32767},
    };
    for (const range_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        // ASSERT stops at the first out-of-bounds draw; SCOPED_TRACE names its range.
        for (int draw = 0; draw < 2000; ++draw) {
            std::int64_t value = random_in_range(c.low, c.high);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
        }
    }
}

// 5000 draws over 26 values should hit each at least once, so a set of 26 shows both ends are
// reachable.
TEST(random_in_range, a_small_range_is_covered) {
    std::set<std::int64_t> seen;
    for (int draw = 0; draw < 5000; ++draw)
        seen.insert(random_in_range(97, 122));
    EXPECT_EQ(seen.size(), 26u);
}

// The pattern's length is the expected length, so a zero or negative count expects an empty
// string.
struct letters_case {
    int count;
    int mode;
    const char* pattern;  // per position: 'a' lower case, 'A' upper case
};

// Modes 2 and -1 both expect alternating letters starting lower case, as in "aAaAa".
TEST(random_letters, gives_the_letters_of_the_mode) {
    const std::vector<letters_case> cases = {
        {10, 0, "aaaaaaaaaa"}, {10, 1, "AAAAAAAAAA"}, {5, 2, "aAaAa"}, {4, -1, "aAaA"}, {0, 0, ""}, {-3, 1, ""},
    };
    for (const letters_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " mode " << c.mode);
        for (int draw = 0; draw < 50; ++draw) {
            std::string letters = random_letters(c.count, c.mode);
            ASSERT_EQ(letters.size(), std::string(c.pattern).size());
            for (std::size_t i = 0; i < letters.size(); ++i) {
                bool upper = c.pattern[i] == 'A';
                ASSERT_TRUE(upper ? (letters[i] >= 'A' && letters[i] <= 'Z') : (letters[i] >= 'a' && letters[i] <= 'z'))
                    << letters;
            }
        }
    }
}

}  // namespace
