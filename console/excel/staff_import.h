#pragma once
// Storing the rows of an imported staff workbook into the account's staff table,
// in a worker: members go in batches of up to 1,000, each batch one transaction (see
// store_imported_member_rows). A batch that the server refuses is rolled back and its
// members stored one by one, so one that fails leaves the others stored, and the outcome
// counts both.
//
// Each batch (and each member stored alone) holds the table's import lock on the server,
// so that two imports into one table, from two consoles, end as if one had run after the
// other. A lost connection is opened again once; when that fails, or the connection is lost
// again at once, the import stops and the members not stored count as failed. So a server
// that stops answering costs one statement's time-out and one try to connect, whichever step
// it stops at: the first question (how long a statement may be), the lock, a batch or its
// COMMIT. A batch whose COMMIT got no answer counts what of it the table holds.

#include "models/report_model.h"
#include "signin/session.h"

#include <cstddef>
#include <string>
#include <vector>

struct import_outcome {
    std::size_t stored = 0;
    std::size_t failed = 0;
    bool stopped = false;  // the program asked the worker to stop before the last row
};

// Rows of the staff layout (GBK), column 0 (the row number) not stored.
import_outcome store_imported_staff(const session& signed_in, const std::vector<report_cells>& rows);

// What the user is told (GBK): "导入成功，共N条", or "导入失败N条，成功M条".
std::string import_outcome_text(const import_outcome& outcome);
