#pragma once
// Cutting a value out of a text between two markers: the look-ups cut the profile
// service's reply with it, the web layer its header lines, the monthly query its dates.

#include <string>

// The text between the first `start_marker` found at or after `start_position` (bytes
// from 1; below 1 counts as 1) and the next `end_marker` after it. Empty when either
// marker is missing (a missing end marker never gives the rest of the text) or the two
// touch. In both markers "#引号" stands for a double quote. `ignore_case` folds ASCII
// letters. Texts are GBK; a match never starts on the second byte of a character.
std::string text_between_markers(const std::string& text, const std::string& start_marker,
                                 const std::string& end_marker, int start_position = 1, bool ignore_case = false);

// Every occurrence of `from` in `text` replaced by `to` (GBK aware, left to right).
std::string replace_all_text(const std::string& text, const std::string& from, const std::string& to);
