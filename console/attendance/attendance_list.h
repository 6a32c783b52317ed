#pragma once
// The attendance list "超级列表框2": the account's newest attendance rows, and the YY
// numbers hidden from it until the program ends.
//
// A load queries in a refresh worker (or on the GUI thread, after a command) and hands the
// rows to the GUI thread, which replaces the list's rows at once. Each load takes a number
// as it starts; one whose rows arrive after a later load's are shown is dropped, so loads
// never mix and a slow refresh never brings back what a command has just changed.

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

// The rows to show, numbered from 1, leaving out the hidden numbers.
std::vector<report_cells> shown_attendance_rows(std::vector<report_cells> records, const std::set<std::string>& hidden);

class attendance_list : public QObject {
    Q_OBJECT
public:
    // `hidden_view` shows the hidden numbers (one column); nothing reads them from it.
    attendance_list(report_model& rows, report_model& hidden_view, QObject* parent = nullptr);

    // For the main window's refresher.
    list_loader loader();

    // Takes the row off the list (found by its content, wherever a reload put it), keeps
    // every record of its YY number out of every later load, and renumbers the rest.
    void hide_row(const report_cells& row);
    const std::set<std::string>& hidden() const { return hidden_; }

    report_model& rows() { return rows_; }

private:
    void show_loaded(std::uint64_t generation, std::optional<std::vector<report_cells>> records);

    report_model& rows_;
    report_model& hidden_view_;
    std::set<std::string> hidden_;
    // Shared with the workers, which may outlive the list.
    std::shared_ptr<std::atomic<std::uint64_t>> generation_ = std::make_shared<std::atomic<std::uint64_t>>(0);
    std::uint64_t shown_generation_ = 0;  // GUI thread
};
