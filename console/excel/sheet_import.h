#pragma once
// Reading a staff workbook back into list rows, the way the staff export writes
// it: row 1 holds titles and is skipped; from row 2 on, a row whose first cell is not
// blank starts a new list row; a row whose first cell is blank continues the last one,
// its cells from the first non-blank one on written over that row's cells; the first row
// whose cells are all blank ends the reading. A blank holds nothing but spaces and
// full-width spaces.

#include "models/report_model.h"
#include "office/office_result.h"
#include "office/sheet_cells.h"

#include <cstddef>
#include <string>
#include <vector>

// The list rows of the sheet, `columns` cells each (the sheet's columns 1 to `columns`).
// The cells may come in any order; of two cells at one place the later one counts.
std::vector<report_cells> list_rows_of_sheet(const sheet_cells& sheet, std::size_t columns);

// Any thread, no widgets: the list rows of sheet 1 of the workbook at `path` (UTF-8). On
// failure `rows` is left alone and the result says why (see read_xls), running out of
// memory included.
office_result read_list_rows(const std::string& path, std::size_t columns, std::vector<report_cells>& rows);

// What the user is told (GBK) when the workbook cannot be read: "导入失败，不是excel工作簿",
// "导入失败，excel工作簿有密码保护", "导入失败，excel工作簿已损坏" or
// "导入失败，无法打开文件：" and the system's reason.
std::string import_failure_text(const office_result& read);
