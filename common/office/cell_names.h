#pragma once
// A1-style names of sheet cells: the column letters followed by the row number. Columns
// and rows count from 1.

#include <optional>
#include <string>
#include <string_view>

// Letters of column `column` (>= 1): 1 is "A", 26 "Z", 27 "AA", 52 "AZ", 53 "BA",
// 702 "ZZ", 703 "AAA". The empty text for a column below 1.
std::string column_letters(int column);

// "C12" for column 3, row 12.
std::string cell_name(int column, int row);

struct cell_position {
    int column = 0;
    int row = 0;
};

// The position named by "c12" or "C12" (letters in either case, then a row number from
// 1); none when the name has another form or lies outside an .xls sheet.
std::optional<cell_position> parse_cell_name(std::string_view name);
