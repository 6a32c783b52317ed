#pragma once
// The texts of the values a workbook cell holds, as the programs show them.

#include "office/number_formats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A number: whole numbers without ".0" or an exponent (so an 11-digit phone number stays
// whole), others with up to 15 significant digits, as Excel keeps them ("0.5", "1E+20",
// "0.333333333333333"); NaN as "#NUM!".
std::string number_cell_text(double value);

// A number under a date or time format: "yyyy-mm-dd", "hh:mm:ss" (the time of day) or
// "yyyy-mm-dd hh:mm:ss", counting days as Excel does from 1900 (with its 29 February 1900)
// or, in a workbook of the 1904 date system, from 1904-01-01; rounded to the second. None
// for a number no date stands for (below 0, after 9999-12-31).
std::optional<std::string> date_cell_text(double value, date_kind kind, bool date_1904);

// "TRUE" or "FALSE".
std::string_view boolean_cell_text(bool value);
// The text of an error code: "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!",
// "#N/A"; an unknown code reads as "#N/A".
std::string_view error_cell_text(std::uint8_t code);
