#pragma once
// "考勤查询": the month grid of the account's attendance. The console stays usable while it
// is open, and only one such window exists (the console brings it back to the front).
//
// "查询" fits the grid's day columns to the chosen month at once, then reads the month's
// records in a worker and shows the grid built from them; the window keeps answering
// meanwhile. Only the latest query's grid is shown. "导出" writes the grid as it stands,
// under its own titles.

#include "signin/session.h"
#include "ui/report_list.h"
#include "ui/xls_file_dialog.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QComboBox;

class attendance_query_window : public QWidget {
    Q_OBJECT
public:
    // The months offered are those of the current year.
    attendance_query_window(session signed_in, QWidget* parent);

    void query_monthly_attendance();
    void export_attendance_query();
    report_list& grid() { return *grid_; }

private:
    void show_grid(std::uint64_t generation, std::vector<report_cells> rows);

    session session_;
    QComboBox* month_box_ = nullptr;
    report_list* grid_ = nullptr;
    xls_file_dialog export_dialog_{"通用对话框1", xls_file_dialog::mode::save};
    std::uint64_t generation_ = 0;  // GUI thread
};
