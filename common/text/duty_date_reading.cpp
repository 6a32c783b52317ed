/*
 * Reads a GBK duty date back as numbers: it finds the year, month and day markers in order with
 * gbk_find, which matches only at character starts, then reads the three pieces between them with
 * whole_number.
 */
#include "text/duty_date_reading.h"

#include "text/encoding.h"
#include "text/gbk_text.h"

#include <charconv>
#include <string_view>

namespace {

// The whole piece as a number; nothing for an empty piece, a sign, a blank or an overflow.
std::optional<int> whole_number(std::string_view piece) {
    int value = 0;
    const char* end = piece.data() + piece.size();
    // from_chars would accept a leading '-', so a first byte that is not a digit is turned away
    // here, as is an empty piece.
    if (piece.empty() || piece.front() < '0' || piece.front() > '9')
        return std::nullopt;
    auto [stop, error] = std::from_chars(piece.data(), end, value);
    // A stop short of the end turns away trailing bytes such as "05 ", and an overflow turns away
    // "99999999999".
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<duty_date_numbers> read_duty_date(const std::string& text) {
    static const std::string year_mark = "年"_gbk, month_mark = "月"_gbk, day_mark = "日"_gbk;
    const std::string_view view(text);
    const std::size_t year_end = gbk_find(view, year_mark);
    if (year_end == gbk_npos)
        return std::nullopt;
    const std::size_t month_start = year_end + year_mark.size();
    // Each search starts after the previous marker, so "2024年03月05日 早" reads as 2024, 3, 5.
    const std::size_t month_end = gbk_find(view, month_mark, month_start);
    if (month_end == gbk_npos)
        return std::nullopt;
    const std::size_t day_start = month_end + month_mark.size();
    const std::size_t day_end = gbk_find(view, day_mark, day_start);
    if (day_end == gbk_npos)
        return std::nullopt;
    const auto year = whole_number(view.substr(0, year_end));
    const auto month = whole_number(view.substr(month_start, month_end - month_start));
    const auto day = whole_number(view.substr(day_start, day_end - day_start));
    if (!year || !month || !day)
        return std::nullopt;
    return duty_date_numbers{*year, *month, *day};
}
