#include "excel/list_export.h"

#include "office/xls_writer.h"
#include "platform/logging.h"

#include <utility>

list_snapshot take_list_snapshot(const report_model& list, std::vector<std::string> titles) {
    list_snapshot snapshot{std::move(titles), {}};
    snapshot.rows.reserve(list.row_count());
    for (std::size_t row = 0; row < list.row_count(); ++row)
        snapshot.rows.push_back(list.row(row));
    return snapshot;
}

office_result export_list_to_excel(const list_snapshot& list, const std::string& path) {
    const std::size_t columns = list.titles.size();
    sheet_rows rows;
    rows.reserve(list.rows.size() + 1);
    rows.push_back(list.titles);
    for (const report_cells& cells : list.rows) {
        // The sheet has as many columns as there are titles, whatever the list holds.
        sheet_row& sheet_cells = rows.emplace_back(columns);
        for (std::size_t column = 0; column < columns && column < cells.size(); ++column)
            sheet_cells[column] = cells[column];
    }
    office_result written = write_xls(path, rows);
    // Logged here: the workbook code stays free of Qt (it is also built alone for fuzzing).
    if (!written)
        qCWarning(log_office, "export to %s failed: %s", path.c_str(), written.error.c_str());
    return written;
}
