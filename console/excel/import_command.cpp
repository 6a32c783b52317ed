/*
 * Runs the staff import: the list is emptied, the dialog asks for a path, and the workbook is read
 * through run_while_busy. On a failed read the user gets the failure text and the list stays
 * empty. Otherwise the list takes the titles as its columns and shows the rows, and a worker
 * stores its own copy of the rows and then reports the outcome in a message box.
 */
#include "excel/import_command.h"

#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "platform/logging.h"
#include "platform/workers.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <QtGlobal>

#include <exception>
#include <optional>
#include <utility>

namespace {

constexpr int imported_column_width = 80;

}  // namespace

// Maps the read's failure kind to the GBK text shown; every kind not listed reads as a damaged
// workbook.
std::string import_failure_text(const office_result& read) {
    switch (read.kind) {
    case office_error::not_a_workbook:
        return "导入失败，不是excel工作簿"_gbk;
    case office_error::password_protected:
        return "导入失败，excel工作簿有密码保护"_gbk;
    case office_error::cannot_open:
        // Only this case adds a reason, converted from UTF-8 so the whole text stays GBK.
        return "导入失败，无法打开文件："_gbk + utf8_to_gbk(read.reason);
    default:
        return "导入失败，excel工作簿已损坏"_gbk;
    }
}

void replace_list_columns(report_model& list, const std::vector<std::string>& titles, int width) {
    // Columns go from the last one down, so each index passed still exists; then the titles are
    // appended in order, all one width.
    while (!list.columns().empty())
        list.remove_column(list.columns().size() - 1);
    for (const std::string& title : titles)
        list.insert_column(list.columns().size(), {title, width});
}

void import_staff_command(QWidget* owner, xls_file_dialog& dialog, report_model& personnel,
                          const std::vector<std::string>& titles, const session& signed_in) {
    // Emptied before the dialog opens, so a cancel leaves the list empty.
    personnel.set_rows({});
    const std::optional<std::string> path = dialog.ask(owner);
    if (!path)
        return;
    std::vector<report_cells> rows;
    office_result read;
    try {
        run_while_busy(owner, [&] { read = read_list_rows(*path, titles.size(), rows); });
    } catch (const std::exception& failure) {  // no thread for the reading, or no memory
        // Any exception becomes a cannot_open failure carrying its message, so the user sees the
        // "cannot open" text with that reason.
        read = office_failure(failure.what(), office_error::cannot_open, failure.what());
        qCWarning(log_office, "import failed: %s", read.error.c_str());
    }
    if (!read) {
        show_message(import_failure_text(read), {}, message_buttons::ok, owner);
        return;
    }
    replace_list_columns(personnel, titles, imported_column_width);
    personnel.set_rows(rows);
    // The worker stores this copy: a reload of the list meanwhile changes nothing it writes.
    start_worker([signed_in, rows = std::move(rows)] {
        try {
            const import_outcome outcome = store_imported_staff(signed_in, rows);
            // A stopped import shows no box.
            if (!outcome.stopped)
                show_message(import_outcome_text(outcome));
        } catch (const std::exception& failure) {
            qCWarning(log_console, "import: storing the members failed: %s", failure.what());
            // A store that throws is logged and shown only as a plain failure, without counts.
            show_message("导入失败"_gbk);
        }
    });
}
