#pragma once
// The commands of the attendance list and its panels, over the attendance rows that the
// session's account owns. Each takes the values it acts on, captured when it started
// (GBK texts). An account without a staff table owns no rows: its list stays empty, and
// each command fails and sends nothing.

#include "attendance/attendance_entry.h"
#include "models/report_model.h"
#include "records/attendance.h"
#include "signin/session.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// How many rows the list shows: the account's newest.
inline constexpr std::size_t attendance_list_size = 30;

// The account's newest rows, newest first, in the list's layout (column 0 empty); none
// when the query failed.
std::optional<std::vector<report_cells>> load_attendance_records(const session& signed_in);

// Removes the account's rows of the member on the duty date (all of them); true when the
// statement ran.
bool delete_attendance_of_day(const session& signed_in, const std::string& yy, const std::string& duty_date);

// The row that the add panel's values make: the nickname "待获取" until the nickname
// updater finds the member's, the duty date in both check dates, status "离线".
attendance_row new_attendance_row(const attendance_entry& entry, const std::string& owner_table);
// Adds that row; true when the statement ran.
bool insert_attendance_record(const session& signed_in, const attendance_entry& entry);

// The record that the modify panel was opened on.
struct attendance_key {
    std::string yy;
    std::string duty_date;
};
// Writes the changes into that record of the account; true when the statement ran.
bool update_attendance_record(const session& signed_in, const attendance_key& key, const attendance_changes& changes);
