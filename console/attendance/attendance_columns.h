#pragma once
// The attendance list's layout: column 0 the row number, then 11 columns of an attendance
// row (the check-in and check-out dates and the owning account are not shown). A row of
// the list is a report_cells of this layout (GBK); commands name a record by its YY number
// (column 4) and its duty date (column 7).

#include "models/report_model.h"
#include "records/attendance.h"

#include <cstddef>
#include <vector>

enum attendance_column : std::size_t {
    attendance_number_column,
    attendance_nickname_column,
    attendance_department_column,
    attendance_position_column,
    attendance_yy_column,
    attendance_online_hours_column,
    attendance_present_column,
    attendance_duty_date_column,
    attendance_duty_time_column,
    attendance_remark_column,
    attendance_message_column,
    attendance_status_column,
    attendance_column_count
};

// Titles (GBK) and widths of the 12 columns.
std::vector<report_column> attendance_list_columns();

// A row as the list shows it (values converted to GBK); column 0 left empty.
report_cells attendance_cells_of(const attendance_row& row);
