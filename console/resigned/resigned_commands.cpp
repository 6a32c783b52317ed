/*
 * Runs the resigned list's two record changes on the session's own staff table. Each first checks
 * has_staff_table_for and then makes its change inside db_run_in_transaction.
 */
#include "resigned/resigned_commands.h"

#include "db/transaction.h"
#include "records/staff_list.h"
#include "text/encoding.h"

bool restore_member(const session& signed_in, const std::string& yy) {
    if (!has_staff_table_for(signed_in, "restoring the member"))
        return false;
    return db_run_in_transaction(signed_in.connection, [&] {
        // Setting the status to "离线" is what sends the record back to the staff list at the next
        // load.
        return set_member_status(signed_in.connection, signed_in.own_staff_table, yy, "离线"_gbk);
    });
}

bool set_resigned_remark(const session& signed_in, const std::string& yy, const std::string& remark) {
    if (!has_staff_table_for(signed_in, "changing the remark"))
        return false;
    return db_run_in_transaction(signed_in.connection, [&] {
        return set_member_remark(signed_in.connection, signed_in.own_staff_table, yy, remark);
    });
}
