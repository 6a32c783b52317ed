#pragma once
// The staff list ("在线" and "离线" records) and the resigned list ("离职" records),
// both loaded from the account's staff table by one load, and the YY numbers hidden
// from them until the program ends.
//
// A load queries in a refresh worker and hands every record to the GUI thread, which
// replaces both lists' rows at once. Each load takes a number as it starts; a load whose
// rows arrive after a later load's, or after a command changed the lists, is dropped, so
// loads never mix and never undo a command's change.

#include "lists/refresh.h"
#include "models/report_model.h"
#include "signin/session.h"

#include <QObject>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The rows of both lists, numbered from 1 each.
struct routed_staff_rows {
    std::vector<report_cells> staff;
    std::vector<report_cells> resigned;
};

// Sends each record (a row of the staff layout) to its list by `状态`, leaving out the
// hidden numbers and every other status.
routed_staff_rows route_staff_records(std::vector<report_cells> records, const std::set<std::string>& hidden);

// Every record of the session's own table as rows of the staff layout; none when the
// query failed.
std::optional<std::vector<report_cells>> load_staff_records(const session& signed_in);

class staff_lists : public QObject {
    Q_OBJECT
public:
    // `hidden_view` shows the hidden numbers (one column); nothing reads them from it.
    staff_lists(report_model& staff, report_model& resigned, report_model& hidden_view, QObject* parent = nullptr);

    // For the main window's refresher.
    list_loader loader();
    // Loads and shows both lists on this (the GUI) thread.
    void reload_now(const session& signed_in);
    // A command changed the lists or the records: loads that started before are dropped.
    void lists_changed();

    // Takes the ticked staff rows off the list, keeps their numbers out of every later
    // load, and renumbers the rest.
    void hide_ticked_staff_rows();
    const std::set<std::string>& hidden() const { return hidden_; }

    report_model& staff() { return staff_; }
    report_model& resigned() { return resigned_; }

signals:
    // Once, after the first load (shown or not): the nickname updater starts then.
    void first_load_done();

private:
    void show_loaded(std::uint64_t generation, std::optional<std::vector<report_cells>> records);

    report_model& staff_;
    report_model& resigned_;
    report_model& hidden_view_;
    std::set<std::string> hidden_;
    // Shared with the workers, which may outlive the lists.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t shown_generation_ = 0;  // GUI thread
    bool first_load_done_ = false;
};
