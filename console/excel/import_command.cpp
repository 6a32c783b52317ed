#include "excel/import_command.h"

#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "office/workbook.h"
#include "platform/workers.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <optional>
#include <utility>

namespace {

constexpr int imported_column_width = 80;

}  // namespace

void replace_list_columns(report_model& list, const std::vector<std::string>& titles, int width) {
    while (!list.columns().empty())
        list.remove_column(list.columns().size() - 1);
    for (const std::string& title : titles)
        list.insert_column(list.columns().size(), {title, width});
}

void import_staff_command(QWidget* owner, xls_file_dialog& dialog, report_model& personnel,
                          const std::vector<std::string>& titles, const session& signed_in) {
    personnel.set_rows({});
    const std::optional<std::string> path = dialog.ask(owner);
    if (!path)
        return;
    workbook book;
    office_result opened;
    run_while_busy(owner, [&] { opened = book.open(*path); });
    if (!opened) {
        show_message("导入失败，不是excel工作簿"_gbk, {}, message_buttons::ok, owner);
        return;
    }
    std::vector<report_cells> rows = list_rows_of_sheet(book.sheet1().rows(), titles.size());
    replace_list_columns(personnel, titles, imported_column_width);
    personnel.set_rows(rows);
    // The worker stores this copy: a reload of the list meanwhile changes nothing it writes.
    start_worker([signed_in, rows = std::move(rows)] {
        const import_outcome outcome = store_imported_staff(signed_in, rows);
        if (!outcome.stopped)
            show_message(import_outcome_text(outcome));
    });
}
