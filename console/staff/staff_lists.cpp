/*
 * Loads the account's staff table and splits it into the staff and resigned lists. Each loader
 * raises the shared generation counter as its query starts and gives the GUI thread an update that
 * calls show_loaded with that number. show_loaded applies rows only when the number is above
 * shown_generation_, and lists_changed raises that as well, so older loads are dropped. The hidden
 * YY numbers in hidden_ are filtered out on every load.
 */
#include "staff/staff_lists.h"

#include "records/staff_list.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

#include <QPointer>

#include <utility>

routed_staff_rows route_staff_records(std::vector<report_cells> records, const std::set<std::string>& hidden) {
    const std::string online = "在线"_gbk, offline = "离线"_gbk, resigned = "离职"_gbk;
    routed_staff_rows routed;
    routed.staff.reserve(records.size());
    routed.resigned.reserve(records.size());
    for (report_cells& cells : records) {
        // Resizing makes the YY and status indices valid for every row: short rows are padded with
        // empty cells and long ones are cut.
        cells.resize(staff_column_count);
        if (hidden.count(cells[yy_column]))
            continue;
        const std::string& status = cells[status_column];
        // Any other status, the empty one included, gets no list and is dropped.
        std::vector<report_cells>* list = status == online || status == offline ? &routed.staff
                                          : status == resigned                  ? &routed.resigned
                                                                                : nullptr;
        if (!list)
            continue;
        // Each list is numbered on its own: records that are online, resigned, then offline give
        // staff rows 1 and 2 and resigned row 1.
        cells[number_column] = std::to_string(list->size() + 1);
        list->push_back(std::move(cells));
    }
    return routed;
}

std::optional<std::vector<report_cells>> load_staff_records(const session& signed_in) {
    std::vector<report_cells> records;
    // A session without a table yields an empty result rather than a failure, so both lists show
    // empty.
    if (signed_in.own_staff_table.empty())  // nothing is the account's
        return records;
    const bool read = read_all_staff_rows(
        signed_in.connection, signed_in.own_staff_table, [&](std::size_t count) { records.reserve(count); },
        [&](staff_row_view row) { records.push_back(staff_cells_of(row)); });
    if (!read)
        return std::nullopt;
    return records;
}

staff_lists::staff_lists(report_model& staff, report_model& resigned, report_model& hidden_view, QObject* parent)
    : QObject(parent), staff_(staff), resigned_(resigned), hidden_view_(hidden_view) {}

list_loader staff_lists::loader() {
    // The loader copies the shared counter, so the counter outlives the lists, and holds a
    // QPointer, so the update does nothing once the lists are destroyed.
    return [generation = generation_, lists = QPointer<staff_lists>(this)](const session& signed_in) -> list_update {
        const std::uint64_t started = ++*generation;
        // The records sit behind a shared_ptr so that the non-mutable update lambda can still move
        // them out into show_loaded.
        auto records = std::make_shared<std::optional<std::vector<report_cells>>>(load_staff_records(signed_in));
        return [lists, started, records] {
            if (lists)
                lists->show_loaded(started, std::move(*records));
        };
    };
}

void staff_lists::reload_now(const session& signed_in) {
    if (list_update update = loader()(signed_in))
        update();
}

void staff_lists::lists_changed() {
    // For example, loads take 5 and 6, then a command sets 7; load 6 arriving afterwards is
    // dropped, and the next load takes 8 and shows.
    shown_generation_ = ++*generation_;
}

void staff_lists::show_loaded(std::uint64_t generation, std::optional<std::vector<report_cells>> records) {
    if (generation > shown_generation_) {
        shown_generation_ = generation;
        // A failed query empties both lists, as an empty table would.
        routed_staff_rows routed =
            route_staff_records(records ? std::move(*records) : std::vector<report_cells>{}, hidden_);
        staff_.set_rows(std::move(routed.staff));
        resigned_.set_rows(std::move(routed.resigned));
    }
    // The signal fires after the first load even when its rows were dropped.
    if (!first_load_done_) {
        first_load_done_ = true;
        emit first_load_done();
    }
}

void staff_lists::hide_ticked_staff_rows() {
    for (const std::string& yy : yy_numbers_of(staff_.take_ticked_rows())) {
        // insert().second is false for a number already hidden, so the hidden view gets no
        // duplicate row.
        if (hidden_.insert(yy).second)
            hidden_view_.append_row({yy});
    }
    // The rows left on the staff list are numbered again from 1.
    staff_.renumber();
}
