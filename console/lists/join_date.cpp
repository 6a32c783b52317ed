/*
 * Parses "<year>年<month>月<day>日" one number and unit at a time, then lets QDate reject impossible
 * dates.
 */
#include "lists/join_date.h"

#include "text/encoding.h"

#include <cctype>

namespace {

// Reads 1 to 4 digits at `at` and then `unit`; moves `at` past both.
std::optional<int> number_then(const std::string& text, std::size_t& at, const std::string& unit) {
    std::size_t digits = 0;
    int value = 0;
    // At most 4 digits are read, so the value stays within 9999; a fifth digit is left in place
    // and the unit check then fails.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 4) {
        value = value * 10 + (text[at++] - '0');
        ++digits;
    }
    if (digits == 0 || text.compare(at, unit.size(), unit) != 0)
        return std::nullopt;
    at += unit.size();
    return value;
}

}  // namespace

std::optional<QDate> parse_join_date(const std::string& text) {
    std::size_t at = 0;
    const std::optional<int> year = number_then(text, at, "年"_gbk);
    const std::optional<int> month = year ? number_then(text, at, "月"_gbk) : std::nullopt;
    const std::optional<int> day = month ? number_then(text, at, "日"_gbk) : std::nullopt;
    // Trailing text fails the parse, e.g. "2024年2月3日x".
    if (!day || at != text.size())
        return std::nullopt;
    const QDate date(*year, *month, *day);
    // E.g. "2023年2月30日" parses but gives an invalid QDate.
    if (!date.isValid())
        return std::nullopt;
    return date;
}
