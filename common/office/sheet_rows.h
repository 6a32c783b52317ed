#pragma once
// The content of one worksheet as the programs hold it: rows of texts in the programs'
// encoding (GB18030: GBK, and a 4-byte form for every character GBK lacks), row 1 first,
// column a first. An empty text is an empty cell.

#include <string>
#include <vector>

using sheet_row = std::vector<std::string>;
using sheet_rows = std::vector<sheet_row>;

// What one sheet of an .xls workbook can hold.
inline constexpr int max_sheet_rows = 65536;
inline constexpr int max_sheet_columns = 256;
// Excel keeps at most this many UTF-16 units in a cell.
inline constexpr int max_cell_characters = 32767;
