/*
 * Adapts the staff list's commands to the staff table calls. Each command checks
 * has_staff_table_for first and then passes on the session's connection and own table.
 */
#include "staff/staff_commands.h"

#include "db/transaction.h"
#include "records/staff_list.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

bool delete_members(const session& signed_in, const std::vector<std::string>& yy_numbers) {
    if (!has_staff_table_for(signed_in, "deleting members"))
        return false;
    return delete_members(signed_in.connection, signed_in.own_staff_table, yy_numbers);
}

bool mark_member_resigned(const session& signed_in, const std::string& yy) {
    if (!has_staff_table_for(signed_in, "marking the member as left"))
        return false;
    // The status change is wrapped in db_run_in_transaction here.
    return db_run_in_transaction(signed_in.connection, [&] {
        return set_member_status(signed_in.connection, signed_in.own_staff_table, yy, "离职"_gbk);
    });
}

bool store_member(const session& signed_in, const std::string& replaced_yy, const report_cells& cells) {
    if (!has_staff_table_for(signed_in, "storing the member"))
        return false;
    // The cells are converted to a UTF-8 record before the replacement. replaced_yy is passed
    // separately from the new cells, so a record whose YY number was edited replaces the records
    // of its old number.
    return replace_member(signed_in.connection, signed_in.own_staff_table, replaced_yy, staff_row_of(cells));
}
