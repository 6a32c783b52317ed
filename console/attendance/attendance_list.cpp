/*
 * Keeps the list model in step with loads and hides. `loader` returns a function that runs the
 * query with a session and hands back an update to apply to the list afterwards. Each load takes a
 * number from a shared counter when it starts, and `show_loaded` drops a result older than one
 * already shown. `hide_row` removes one record and remembers its member number in `hidden_`, so
 * later loads skip that member.
 */
#include "attendance/attendance_list.h"

#include "attendance/attendance_columns.h"
#include "attendance/attendance_commands.h"

#include <QPointer>

#include <algorithm>
#include <utility>

// Pads or cuts each row to the column count, skips hidden members and numbers the rows that remain
// from 1. For member numbers A, B and C with B hidden, A gets "1" and C gets "2".
std::vector<report_cells> shown_attendance_rows(std::vector<report_cells> records,
                                                const std::set<std::string>& hidden) {
    std::vector<report_cells> shown;
    shown.reserve(records.size());
    for (report_cells& cells : records) {
        cells.resize(attendance_column_count);
        if (hidden.count(cells[attendance_yy_column]))
            continue;
        cells[attendance_number_column] = std::to_string(shown.size() + 1);
        shown.push_back(std::move(cells));
    }
    return shown;
}

attendance_list::attendance_list(report_model& rows, report_model& hidden_view, QObject* parent)
    : QObject(parent), rows_(rows), hidden_view_(hidden_view) {}

list_loader attendance_list::loader() {
    // Captures the shared counter and a guarded pointer, not `this`, so the returned function
    // outlives nothing it needs.
    return [generation = generation_, list = QPointer<attendance_list>(this)](const session& signed_in) -> list_update {
        const std::uint64_t started = ++*generation;
        // The result is held through a shared pointer, so the update can move the rows out when it
        // finally runs.
        auto records = std::make_shared<std::optional<std::vector<report_cells>>>(load_attendance_records(signed_in));
        return [list, started, records] {
            // If the list has been destroyed by then, the update does nothing.
            if (list)
                list->show_loaded(started, std::move(*records));
        };
    };
}

void attendance_list::show_loaded(std::uint64_t generation, std::optional<std::vector<report_cells>> records) {
    // If load 2 is shown first, load 1 arriving later is dropped because 1 <= 2.
    if (generation <= shown_generation_)
        return;
    shown_generation_ = generation;
    // A failed query empties the list, as an account without rows would.
    rows_.set_rows(shown_attendance_rows(records ? std::move(*records) : std::vector<report_cells>{}, hidden_));
}

void attendance_list::hide_row(const report_cells& row) {
    // A row too short to hold a member number is ignored.
    if (row.size() <= attendance_yy_column)
        return;
    const std::string& yy = row[attendance_yy_column];
    // `insert` reports a duplicate, so the hidden view lists each member number once.
    if (hidden_.insert(yy).second)
        hidden_view_.append_row({yy});
    // The row's number may have changed since it was taken: compare the rest.
    auto same_record = [&row](const report_cells& shown) {
        // The rows must be the same length, and column 0 is skipped in the comparison.
        return shown.size() == row.size() && std::equal(shown.begin() + 1, shown.end(), row.begin() + 1);
    };
    for (std::size_t i = 0; i < rows_.row_count(); ++i) {
        if (same_record(rows_.row(i))) {
            rows_.remove_row(i);
            // Only the first matching row is removed.
            break;
        }
    }
    // The numbers close up after the removal.
    rows_.renumber();
}
