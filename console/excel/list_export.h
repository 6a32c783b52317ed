#pragma once
// Writing a console list to an .xls workbook: row 1 the titles, then one sheet row per list
// row, one cell per title (a column the list lacks gives an empty cell), every cell text.
//
// The rows are copied on the GUI thread when the command starts; the copy is then written
// on any thread, so that a reload meanwhile changes nothing in the file.

#include "models/report_model.h"
#include "office/office_result.h"

#include <string>
#include <vector>

struct list_snapshot {
    std::vector<std::string> titles;  // GBK
    std::vector<report_cells> rows;   // GBK
};

// GUI thread: the list's rows as they stand now, under the given titles. Any work on a
// list's rows off the GUI thread (the department query too) starts from such a copy.
list_snapshot take_list_snapshot(const report_model& list, std::vector<std::string> titles);

// Any thread, no widgets. Saves to `path` (UTF-8) through a temporary file renamed over the
// target, so a failed save keeps the file that was there.
office_result export_list_to_excel(const list_snapshot& list, const std::string& path);
