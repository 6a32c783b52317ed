#pragma once
// Reading a personnel workbook back into list rows, the way the personnel export writes
// it: row 1 holds titles and is skipped; from row 2 on, a row whose first cell is not
// blank starts a new list row; a row whose first cell is blank continues the last one,
// its cells from the first non-blank one on written over that row's cells; the first row
// whose cells are all blank ends the reading. A blank holds nothing but spaces and
// full-width spaces.

#include "office/sheet_rows.h"
#include "ui/report_list.h"

#include <cstddef>
#include <vector>

// The list rows of the sheet, `columns` cells each (the sheet's columns 1 to `columns`).
std::vector<report_cells> list_rows_of_sheet(const sheet_rows& sheet, std::size_t columns);
