#pragma once
// "部门查询": picks members out of the staff list by the column the condition names.
// Modal over the console while it is open.
//
// "查询" copies the staff rows and titles on the GUI thread, so a refresh that reloads
// the list meanwhile changes nothing the search sees, and searches the copy in a worker.
// Each search takes a number as it starts; only the latest one's rows are shown, so two
// presses never mix their results.

#include "ui/report_list.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class placeholder_box;

class department_query_window : public QDialog {
    Q_OBJECT
public:
    // `staff` is the console's staff list; it outlives the window.
    department_query_window(const report_model& staff, QWidget* parent);

    void query_department();
    report_list& results() { return *results_; }

    // The search that the worker runs (department_query_rows unless replaced).
    using search = std::function<std::vector<report_cells>(const std::vector<std::string>& titles,
                                                           const std::vector<report_cells>& rows,
                                                           const std::string& condition, const std::string& text)>;
    void set_search(search replaced) { search_ = std::move(replaced); }

private:
    void show_results(std::uint64_t generation, std::vector<report_cells> rows);

    const report_model& staff_;
    placeholder_box* text_box_ = nullptr;
    QComboBox* condition_box_ = nullptr;
    report_list* results_ = nullptr;
    search search_;
    std::uint64_t generation_ = 0;  // GUI thread
};
