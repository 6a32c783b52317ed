/*
 * Each draw takes the low 32 bits of the cycle counter (or a clock where there is none) through
 * one multiply-add step. Nothing is kept between calls.
 */
#include "platform/random_text.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {

std::uint32_t cycle_counter() {
#if defined(__x86_64__) || defined(__i386__)
    return static_cast<std::uint32_t>(__rdtsc());
#else
    return static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
}

}  // namespace

std::int64_t random_in_range(std::int64_t low, std::int64_t high) {
    if (high == 0)
        high = 2147483647;
    std::uint32_t x = cycle_counter() * 214013u + 2531011u;
    // r takes bits 16 to 30, from 0 to 32767. For 'a' to 'z' the span is 26, so r = 30 gives 97 +
    // 4, which is 'e'.
    std::uint32_t r = (x >> 16) & 0x7FFF;
    std::uint32_t span = static_cast<std::uint32_t>(high - low + 1);
    // A span of 0 is the whole 32-bit range: every draw fits.
    return low + (span == 0 ? r : r % span);
}

std::string random_letters(int count, int mode) {
    std::string letters;
    for (int position = 1; position <= count; ++position) {
        bool upper = mode == 1 || (mode != 0 && position % 2 == 0);
        letters.push_back(static_cast<char>(upper ? random_in_range('A', 'Z') : random_in_range('a', 'z')));
    }
    return letters;
}
