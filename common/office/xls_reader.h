#pragma once
// Reads the first worksheet of an Excel 97-2003 workbook (.xls; BIFF8, and the BIFF5 of
// Excel 95) into rows of GBK texts, through freexl.
//
// Every row has as many cells as the sheet's widest used row; an empty cell is an empty
// text. Texts come as written (characters outside GBK become "?"); numbers as Excel
// gives them as text: whole numbers without ".0" or an exponent (so an 11-digit phone
// number stays whole), others with up to 15 significant digits; dates as "yyyy-mm-dd",
// times as "hh:mm:ss".
//
// freexl misreads a text that runs over more than one record of the shared string table
// (more than about 4,000 Chinese or 8,000 Latin characters in one cell) and refuses more
// than 1,048,576 different texts; such a workbook is refused with that reason before
// freexl reads it, rather than read wrong.

#include "office/office_result.h"
#include "office/sheet_rows.h"

#include <string>

// `path` is a file name as the system spells it (UTF-8 on Debian). `rows` is replaced
// only on success; a file that is not a readable workbook is a failure with a reason.
office_result read_xls(const std::string& path, sheet_rows& rows);

// The text of a number cell.
std::string number_cell_text(double value);
