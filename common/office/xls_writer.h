#pragma once
// Writes rows of texts to an Excel 97-2003 workbook (.xls, BIFF8): one worksheet,
// "Sheet1", whose cells are all text (number format "@"), so that numbers such as YY
// numbers, phone numbers and "0123" stay as written. An empty text is an empty cell.

#include "office/office_result.h"
#include "office/sheet_rows.h"

#include <string>
#include <vector>

// `path` is a file name as the system spells it (UTF-8 on Debian). The workbook goes to
// a temporary file in the same folder and replaces the file at `path` only when it is
// complete; on any failure the old file stays as it was and the result says why.
// Up to 65,536 rows of up to 256 cells; `column_widths` gives the width of columns a, b,
// ... in characters (0 keeps Excel's default).
office_result write_xls(const std::string& path, const sheet_rows& rows, const std::vector<double>& column_widths = {});
