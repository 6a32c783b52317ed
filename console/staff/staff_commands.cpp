#include "staff/staff_commands.h"

#include "records/staff_list.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

bool delete_members(const session& signed_in, const std::vector<std::string>& yy_numbers) {
    bool all_ran = true;
    for (const std::string& yy : yy_numbers)
        all_ran = delete_member(signed_in.connection, signed_in.own_staff_table, yy) && all_ran;
    return all_ran;
}

bool mark_member_resigned(const session& signed_in, const std::string& yy) {
    return set_member_status(signed_in.connection, signed_in.own_staff_table, yy, "离职"_gbk);
}

bool store_member(const session& signed_in, const std::string& replaced_yy, const report_cells& cells) {
    return replace_member(signed_in.connection, signed_in.own_staff_table, replaced_yy, staff_row_of(cells));
}
