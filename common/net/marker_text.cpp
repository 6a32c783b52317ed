/*
 * Cuts a value out of GBK text between two markers, and replaces every occurrence of one text with
 * another; both search with gbk_find. text_between_markers first turns the spelled-out quote word
 * in each marker into a real double quote. It then looks for the start marker from the 1-based
 * position, and for the end marker only after the start marker's last byte.
 */
#include "net/marker_text.h"

#include "text/encoding.h"
#include "text/gbk_text.h"

namespace {

// A marker may spell a double quote as "#引号", so that it can be written where a
// quote is awkward.
std::string spelled_out(const std::string& marker) {
    static const std::string quote_word = "#引号"_gbk;
    return replace_all_text(marker, quote_word, "\"");
}

}  // namespace

std::string replace_all_text(const std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` would be found again at the same place with `at` never advancing, so the
    // text comes back unchanged instead.
    if (from.empty())
        return text;
    std::string out;
    std::size_t at = 0;
    for (;;) {
        std::size_t found = gbk_find(text, from, at);
        if (found == gbk_npos)
            break;
        out.append(text, at, found - at).append(to);
        // The search resumes after the whole match, so replacements never overlap: in "aaa" with
        // `from` "aa", only the first two bytes are replaced.
        at = found + from.size();
    }
    return out.append(text, at, std::string::npos);
}

std::string text_between_markers(const std::string& text, const std::string& start_marker,
                                 const std::string& end_marker, int start_position, bool ignore_case) {
    const std::string start = spelled_out(start_marker);
    const std::string end = spelled_out(end_marker);
    // Position 5 starts the search at byte index 4; 0 or any negative value starts it at index 0.
    std::size_t from = start_position < 1 ? 0 : static_cast<std::size_t>(start_position) - 1;
    std::size_t start_at = gbk_find(text, start, from, ignore_case);
    if (start_at == gbk_npos)
        return {};
    std::size_t value_at = start_at + start.size();
    std::size_t end_at = gbk_find(text, end, value_at, ignore_case);
    if (end_at == gbk_npos)
        return {};
    return text.substr(value_at, end_at - value_at);
}
