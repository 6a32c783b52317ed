#pragma once
// Small text and array utilities. Texts are the programs' GB18030 (see text/gbk_text.h);
// positions count bytes from 1 and a match never starts inside a character. Array
// positions count from 1.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The text from its first byte up to (not including) the first `separator` found at or
// after `start_position` (below 1 counts as 1); the empty text when there is none.
std::string text_before_separator(const std::string& text, const std::string& separator, int start_position = 1,
                                  bool ignore_case = false);

// Everything after the last `separator` that starts at or before `start_position` (the
// whole text when none is given; nothing lies before position 1); the empty text when
// there is none.
std::string text_after_last_separator(const std::string& text, const std::string& separator,
                                      std::optional<int> start_position = std::nullopt, bool ignore_case = false);

// Drops the later repeats of every value, keeping first occurrences in order; gives the
// new number of elements. Texts compare byte for byte, case included.
std::size_t distinct_values(std::vector<std::string>& values);
std::size_t distinct_values(std::vector<int>& values);

// Position (from 1) of the first element equal to `value`, -1 when none.
int find_text_in_array(const std::vector<std::string>& values, const std::string& value);
int find_int_in_array(const std::vector<int>& values, int value);
