/*
 * Runs the attendance commands against the session's connection, each limited to the rows whose
 * owner is the session's `own_staff_table`. Each writing command first calls `has_staff_table_for`
 * with a text naming the action, and stops there when the account has no table. Loading instead
 * returns an empty list. Rows travel as UTF-8 to the records layer and come back converted into
 * the list's GBK cells.
 */
#include "attendance/attendance_commands.h"

#include "attendance/attendance_columns.h"
#include "attendance/attendance_texts.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

std::optional<std::vector<report_cells>> load_attendance_records(const session& signed_in) {
    // Rows owned by no table belong to no account, this one included.
    if (signed_in.own_staff_table.empty())
        return std::vector<report_cells>{};
    // Asks for at most `attendance_list_size` rows.
    std::optional<std::vector<attendance_row>> rows =
        newest_attendance_rows(signed_in.connection, signed_in.own_staff_table, attendance_list_size);
    if (!rows)
        return std::nullopt;
    std::vector<report_cells> records;
    records.reserve(rows->size());
    for (const attendance_row& row : *rows)
        records.push_back(attendance_cells_of(row));
    return records;
}

bool delete_attendance_of_day(const session& signed_in, const std::string& yy, const std::string& duty_date) {
    if (!has_staff_table_for(signed_in, "deleting the attendance records"))
        return false;
    // Every row of that member on that date within the account's table is removed, not just one.
    return delete_attendance_rows(signed_in.connection, yy, duty_date, signed_in.own_staff_table);
}

attendance_row new_attendance_row(const attendance_entry& entry, const std::string& owner_table) {
    // Converted once and reused for the duty date and both check dates, so the three always match.
    const std::string duty_date = gbk_to_utf8(duty_date_text(entry.duty_date));
    attendance_row row;
    // The plain literals here are written as they stand. The entry's fields are GBK and are
    // converted.
    row.nickname = "待获取";
    row.department = gbk_to_utf8(entry.department);
    row.position = gbk_to_utf8(entry.position);
    row.yy = gbk_to_utf8(entry.yy);
    row.online_hours = gbk_to_utf8(time_range_text(entry.online_from, entry.online_to));
    row.present = gbk_to_utf8(entry.mark);
    row.duty_date = duty_date;
    row.duty_time = gbk_to_utf8(duty_time_text(entry.duty_from, entry.duty_to));
    row.remark = gbk_to_utf8(entry.remark);
    // The message is a single space, not empty.
    row.message = " ";
    row.status = "离线";
    row.checked_in = duty_date;
    row.checked_out = duty_date;
    // The owner table name is GBK in the session and stored as UTF-8.
    row.owner_table = gbk_to_utf8(owner_table);
    return row;
}

bool insert_attendance_record(const session& signed_in, const attendance_entry& entry) {
    // A row owned by no table would be no account's, never listed.
    if (!has_staff_table_for(signed_in, "adding the attendance record"))
        return false;
    return add_attendance_row(signed_in.connection, new_attendance_row(entry, signed_in.own_staff_table));
}

bool update_attendance_record(const session& signed_in, const attendance_key& key, const attendance_changes& changes) {
    if (!has_staff_table_for(signed_in, "changing the attendance record"))
        return false;
    // The key's member number and duty date, limited to this account's table, pick the row to
    // change.
    return change_attendance_row(signed_in.connection, key.yy, key.duty_date, signed_in.own_staff_table, changes);
}
