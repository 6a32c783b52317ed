#pragma once
// The texts of the values a workbook cell holds, as the programs show them.

#include "office/number_formats.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number: whole numbers without ".0" or an exponent (so an 11-digit phone number stays
// whole), others with up to 15 significant digits, as Excel keeps them ("0.5", "1E+20",
// "0.333333333333333"); NaN as "#NUM!".
std::string number_cell_text(double value);
// The same in a buffer of the caller's, valid as long as it: a reader of millions of
// numbers does not allocate each text that is too long for a short string.
using number_text_buffer = std::array<char, 32>;
std::string_view number_cell_text(double value, number_text_buffer& buffer);

// A number under a date or time format, rounded to the second, in one form whatever the
// format's own order, names and separators, seconds only where the format shows them:
//   a date                "yyyy-mm-dd" (also for a format that shows only the year, the
//                         month or the day of the week)
//   a date with a time    "yyyy-mm-dd hh:mm", or "yyyy-mm-dd hh:mm:ss"
//   a time                "hh:mm", or "hh:mm:ss" (the time of day)
//   elapsed time          as Excel shows it: [h]:mm "42:00", [h]:mm:ss "42:00:00",
//                         [mm]:ss "2520:00", [ss] "151200" (the first unit as many digits as
//                         it takes, at least as many as the format's letters)
// Days count as Excel counts them, from 1900 (with its 29 February 1900) or, in a workbook
// of the 1904 date system, from 1904-01-01. None for a number no date stands for (below 0,
// after 9999-12-31).
std::optional<std::string> date_cell_text(double value, const date_format& format, bool date_1904);

// "TRUE" or "FALSE".
std::string_view boolean_cell_text(bool value);
// The text of an error code: "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
// "#N/A"; an unknown code reads as "#N/A".
std::string_view error_cell_text(std::uint8_t code);
