#include "excel/import_command.h"

#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "office/workbook.h"
#include "platform/workers.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <QPointer>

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
    // The workbook is read off the GUI thread while the window is busy (still painting).
    const QPointer<report_model> list(&personnel);
    start_busy_work(
        owner,
        [path = *path, columns = titles.size()]() -> std::optional<std::vector<report_cells>> {
            workbook book;
            if (!book.open(path))
                return std::nullopt;
            return list_rows_of_sheet(book.sheet1().rows(), columns);
        },
        [owner, list, titles, signed_in](std::optional<std::vector<report_cells>> rows) {
            if (!rows) {
                show_message("导入失败，不是excel工作簿"_gbk, {}, message_buttons::ok, owner);
                return;
            }
            if (list) {
                replace_list_columns(*list, titles, imported_column_width);
                list->set_rows(*rows);
            }
            // The worker stores this copy: a reload of the list meanwhile changes nothing it
            // writes. It says the outcome itself (its box blocks only it).
            start_worker([signed_in, rows = std::move(*rows)] {
                const import_outcome outcome = store_imported_staff(signed_in, rows);
                if (!outcome.stopped)
                    show_message(import_outcome_text(outcome));
            });
        });
}
