#include "excel/staff_import.h"

#include "platform/workers.h"
#include "records/staff_row_writes.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

import_outcome store_imported_staff(const session& signed_in, const std::vector<report_cells>& rows) {
    import_outcome outcome;
    for (const report_cells& cells : rows) {
        if (stop_requested()) {
            outcome.stopped = true;
            break;
        }
        if (store_imported_member_row(signed_in.connection, signed_in.own_staff_table, staff_row_of(cells)))
            ++outcome.stored;
        else
            ++outcome.failed;
    }
    return outcome;
}

std::string import_outcome_text(const import_outcome& outcome) {
    if (outcome.failed == 0)
        return "导入成功，共"_gbk + std::to_string(outcome.stored) + "条"_gbk;
    return "导入失败"_gbk + std::to_string(outcome.failed) + "条，成功"_gbk + std::to_string(outcome.stored) +
           "条"_gbk;
}
