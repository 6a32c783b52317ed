#pragma once
// Picking members out of the staff list by nickname, department, position or reviewer:
// a search over the rows the list holds (no database), which the department query window
// runs on a copy of those rows.

#include "models/report_model.h"

#include <cstddef>
#include <string>
#include <vector>

// Whether `text` holds `part`, ignoring the case of Latin letters (GBK aware). An empty
// part is in every text that is not empty.
bool holds_ignoring_case(const std::string& text, const std::string& part);

// The column searched for `condition`: the first whose title holds it, column 0 (the row
// number) when none does.
std::size_t search_column(const std::vector<std::string>& titles, const std::string& condition);

// The rows whose cell in the search column holds `text`, in order, each numbered from 1 in
// column 0 and carrying the row's columns 1 to 13.
std::vector<report_cells> department_query_rows(const std::vector<std::string>& titles,
                                                const std::vector<report_cells>& rows, const std::string& condition,
                                                const std::string& text);
