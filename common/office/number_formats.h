#pragma once
// Which number formats show a cell's number as a date, a time or both: the built-in
// formats (those a workbook names by number alone, the Chinese ones among them) and the
// format texts of a workbook's FORMAT records.

#include <cstdint>
#include <string_view>

enum class date_kind : std::uint8_t { none, date, time, date_time };

// The kind of built-in format `index`; none for a number format or an unknown index.
date_kind built_in_format_kind(std::uint16_t index);

// The kind of a format text such as "yyyy-mm-dd", "h:mm:ss" or "m/d/yy h:mm". The letters
// y, m, d, h and s count where they stand as format codes, not inside quotes, after a
// backslash, or in brackets (colours, locales, conditions; [h], [m] and [s] are times).
// Year and hour with month and day: both; year or day with month: a date; hour or second
// with minutes: a time.
date_kind format_text_kind(std::u16string_view format);
