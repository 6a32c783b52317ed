#include "excel/staff_import.h"

#include "db/query_helpers.h"
#include "platform/logging.h"
#include "platform/workers.h"
#include "records/staff_row_writes.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

#include <span>

namespace {

// The members of a batch that was rolled back, each on its own; false when the worker was
// asked to stop first.
bool store_one_by_one(const session& signed_in, std::span<const staff_row> members, import_outcome& outcome) {
    for (const staff_row& member : members) {
        if (stop_requested())
            return false;
        if (store_imported_member_row(signed_in.connection, signed_in.own_staff_table, member))
            ++outcome.stored;
        else
            ++outcome.failed;
    }
    return true;
}

}  // namespace

import_outcome store_imported_staff(const session& signed_in, const std::vector<report_cells>& rows) {
    std::vector<staff_row> members;
    members.reserve(rows.size());
    for (const report_cells& cells : rows)
        members.push_back(staff_row_of(cells));
    import_outcome outcome;
    if (members.empty())
        return outcome;
    const std::size_t statement_bytes = max_statement_bytes(signed_in.connection);
    for (std::span<const staff_row> rest(members); !rest.empty();) {
        if (stop_requested()) {
            outcome.stopped = true;
            break;
        }
        const std::span<const staff_row> batch = rest.first(imported_batch_size(rest, statement_bytes));
        rest = rest.subspan(batch.size());
        switch (store_imported_member_rows(signed_in.connection, signed_in.own_staff_table, batch)) {
        case transaction_end::committed:
            outcome.stored += batch.size();
            break;
        case transaction_end::commit_unconfirmed:
            // They may be stored: sending them again could store them twice.
            outcome.failed += batch.size();
            break;
        case transaction_end::rolled_back:
            if (!store_one_by_one(signed_in, batch, outcome)) {
                outcome.stopped = true;
                return outcome;
            }
            break;
        }
    }
    // Each refused member's statement logged the server's reason.
    if (outcome.failed > 0)
        qCWarning(log_console, "import: %zu of %zu members not stored", outcome.failed, members.size());
    return outcome;
}

std::string import_outcome_text(const import_outcome& outcome) {
    if (outcome.failed == 0)
        return "导入成功，共"_gbk + std::to_string(outcome.stored) + "条"_gbk;
    return "导入失败"_gbk + std::to_string(outcome.failed) + "条，成功"_gbk + std::to_string(outcome.stored) + "条"_gbk;
}
