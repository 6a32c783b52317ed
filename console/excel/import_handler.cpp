#include "excel/import_handler.h"

#include "excel/sheet_import.h"
#include "excel/staff_import.h"
#include "platform/logging.h"
#include "platform/workers.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <QPointer>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int imported_column_width = 80;

// The workbook's rows, or why they could not be read.
struct read_workbook {
    office_result read;
    std::vector<report_cells> rows;
};

// One store counted in `running` from its making until it ends (or, should its worker
// never start, until it goes).
class counted_import {
public:
    explicit counted_import(running_imports running) : running_(std::move(running)) { ++*running_; }
    ~counted_import() { end(); }
    counted_import(const counted_import&) = delete;
    counted_import& operator=(const counted_import&) = delete;

    void end() {
        if (!ended_.exchange(true))
            --*running_;
    }

private:
    running_imports running_;
    std::atomic<bool> ended_{false};
};

}  // namespace

void replace_list_columns(report_model& list, const std::vector<std::string>& titles, int width) {
    while (!list.columns().empty())
        list.remove_column(list.columns().size() - 1);
    for (const std::string& title : titles)
        list.insert_column(list.columns().size(), {title, width});
}

void handle_staff_import(QWidget* owner, xls_file_dialog& dialog, report_model& staff,
                         const std::vector<std::string>& titles, const session& signed_in,
                         const running_imports& running) {
    staff.set_rows({});
    const std::optional<std::string> path = dialog.ask(owner);
    if (!path)
        return;
    // The workbook is read off the GUI thread while the window is busy (still painting).
    const QPointer<report_model> list(&staff);
    start_busy_work(
        owner,
        [path = *path, columns = titles.size()] {
            read_workbook book;
            try {
                book.read = read_list_rows(path, columns, book.rows);
            } catch (const std::exception& failure) {  // no memory for the rows
                book.read = office_failure(failure.what(), office_error::cannot_open, failure.what());
                qCWarning(log_office, "import failed: %s", book.read.error.c_str());
            }
            return book;
        },
        [owner, list, titles, signed_in, running](read_workbook book) {
            if (!book.read) {
                show_message(import_failure_text(book.read), {}, message_buttons::ok, owner);
                return;
            }
            if (list) {
                replace_list_columns(*list, titles, imported_column_width);
                list->set_rows(book.rows);
            }
            // The worker stores this copy: a reload of the list meanwhile changes nothing it
            // writes. It says the outcome itself (its box blocks only it), once it no longer
            // counts as running.
            auto counted = std::make_shared<counted_import>(running);
            start_worker([signed_in, rows = std::move(book.rows), counted] {
                std::string said;
                try {
                    const import_outcome outcome = store_imported_staff(signed_in, rows);
                    if (!outcome.stopped)
                        said = import_outcome_text(outcome);
                } catch (const std::exception& failure) {
                    qCWarning(log_console, "import: storing the members failed: %s", failure.what());
                    said = "导入失败"_gbk;
                }
                counted->end();
                if (!said.empty())
                    show_message(said);
            });
        });
}
