#pragma once
// Cheap random numbers and letters (for table names), without stored state: every call
// draws afresh from the processor's cycle counter.

#include <cstdint>
#include <string>

// An integer from low to high inclusive; a high of 0 stands for 2147483647. The draw has
// 15 bits, so a range of more than 32768 values never yields its upper part.
std::int64_t random_in_range(std::int64_t low, std::int64_t high);

// `count` letters: mode 0 lower case "a"-"z", mode 1 upper case "A"-"Z", any other mode
// lower case at the odd positions (1, 3, ...) and upper case at the even ones. A count of
// 0 or less gives the empty text.
std::string random_letters(int count, int mode);
