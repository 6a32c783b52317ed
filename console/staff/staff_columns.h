#pragma once
// The layout that the staff list and the resigned list share: column 0 the row number,
// then the 13 columns of a staff record in table order. A row of either list is a
// report_cells of this layout (GBK); commands find a record by its YY number, column 4.

#include "models/report_model.h"
#include "records/staff_rows.h"

#include <cstddef>
#include <string>
#include <vector>

enum staff_column : std::size_t {
    number_column,
    nickname_column,
    department_column,
    position_column,
    yy_column,
    qq_column,
    wechat_column,
    phone_column,
    online_hours_column,
    joined_column,
    reviewer_column,
    address_column,  // width 0: there, copied and exported, but not seen
    remark_column,
    status_column,
    staff_column_count
};

// Titles (GBK) and widths of the 14 columns.
std::vector<report_column> staff_list_columns();

// The YY numbers of rows of the layout, in order.
std::vector<std::string> yy_numbers_of(const std::vector<report_cells>& rows);
// The YY numbers of the ticked rows of a list of the layout, in order.
std::vector<std::string> ticked_yy_numbers(const report_model& rows);

// A record as a list row (values converted to GBK); column 0 left empty.
report_cells staff_cells_of(staff_row_view record);
// The record that a row of the layout describes (values converted to UTF-8).
staff_row staff_row_of(const report_cells& cells);
