/*
 * Implements the 1-based text and array helpers. Each text function turns its start position into
 * a 0-based byte index, lets gbk_find or gbk_rfind step over whole characters, and cuts the text
 * at the match. The array functions share two templates.
 */
#include "text/text_utils.h"

#include "text/gbk_text.h"

#include <set>

namespace {

// Each value seen for the first time is moved into a new vector, so order is kept and repeats are
// left behind; {3,1,3,2,1} becomes {3,1,2} and 3 is returned.
template <typename T>
std::size_t keep_first_occurrences(std::vector<T>& values) {
    std::set<T> seen;
    std::vector<T> kept;
    kept.reserve(values.size());
    for (T& value : values)
        if (seen.insert(value).second)
            kept.push_back(std::move(value));
    values = std::move(kept);
    return values.size();
}

template <typename T>
int position_in(const std::vector<T>& values, const T& value) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == value)
            return static_cast<int>(i) + 1;
    return -1;
}

}  // namespace

std::string text_before_separator(const std::string& text, const std::string& separator, int start_position,
                                  bool ignore_case) {
    // Position 5 becomes byte index 4, and 0 or a negative start becomes index 0, the whole text.
    std::size_t from = start_position < 1 ? 0 : static_cast<std::size_t>(start_position) - 1;
    std::size_t found = gbk_find(text, separator, from, ignore_case);
    return found == gbk_npos ? std::string() : text.substr(0, found);
}

std::string text_after_last_separator(const std::string& text, const std::string& separator,
                                      std::optional<int> start_position, bool ignore_case) {
    if (start_position && *start_position < 1)
        return {};
    // Position 7 searches back from byte index 6; with no position, gbk_rfind starts from the
    // text's end.
    std::size_t from = start_position ? static_cast<std::size_t>(*start_position) - 1 : gbk_npos;
    std::size_t found = gbk_rfind(text, separator, from, ignore_case);
    // The cut skips the separator itself, so a separator that ends the text gives the empty text.
    return found == gbk_npos ? std::string() : text.substr(found + separator.size());
}

std::size_t distinct_values(std::vector<std::string>& values) {
    return keep_first_occurrences(values);
}

std::size_t distinct_values(std::vector<int>& values) {
    return keep_first_occurrences(values);
}

int find_text_in_array(const std::vector<std::string>& values, const std::string& value) {
    return position_in(values, value);
}

int find_int_in_array(const std::vector<int>& values, int value) {
    return position_in(values, value);
}
