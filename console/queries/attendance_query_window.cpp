/*
 * Builds the attendance query window and runs its month query. A press of "查询" clears the grid,
 * reshapes its day columns and hands the two statements to a worker, and show_grid accepts rows
 * only from the query that is still the latest. Export reads the grid as it stands.
 */
#include "queries/attendance_query_window.h"

#include "excel/export_handler.h"
#include "platform/background.h"
#include "platform/qt_text.h"
#include "queries/attendance_grid.h"
#include "text/date_time_text.h"
#include "ui/placed_control.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

// Qt::Window makes it a top-level window even though it has a parent.
attendance_query_window::attendance_query_window(session signed_in, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(std::move(signed_in)) {
    setObjectName("attendance_query_window");
    setWindowTitle(text_of("考勤查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(1160, 337);
    move(50, 50);

    grid_ = place(new report_list(attendance_grid_columns(), false, this), "超级列表框1", {8, 8, 1136, 248});
    auto* query = place(new QPushButton(text_of("查询"), this), "按钮1", {24, 272, 104, 24});
    auto* caption = place(new QLabel(text_of("查询时间"), this), "透明标签1", {160, 272, 56, 24});
    caption->setAttribute(Qt::WA_TranslucentBackground);
    month_box_ = place(new QComboBox(this), "组合框1", {224, 272, 184, 20});
    for (const std::string& item : month_items(current_date_time().date().year()))
        month_box_->addItem(to_qstring(item));
    // Index 0, so January is chosen at first, whatever the current month.
    month_box_->setCurrentIndex(0);
    auto* export_button = place(new QPushButton(text_of("导出"), this), "按钮2", {432, 272, 104, 24});

    connect(query, &QPushButton::clicked, this, &attendance_query_window::query_monthly_attendance);
    connect(export_button, &QPushButton::clicked, this, &attendance_query_window::export_attendance_query);
}

void attendance_query_window::query_monthly_attendance() {
    grid_->rows().set_rows({});
    // Taking the next number first means the result of any earlier query still in its worker is
    // dropped by show_grid.
    const std::uint64_t generation = ++generation_;
    const std::optional<grid_month> month = month_of_item(from_qstring(month_box_->currentText()));
    if (!month) {
        show_grid(generation, {});
        return;
    }
    // The columns change now, before the worker ends, so the rows that arrive hold one cell per
    // column of this month.
    fit_day_columns(grid_->rows(), month->days());
    if (session_.own_staff_table.empty()) {  // no account table read: nothing is the account's
        show_grid(generation, {});
        return;
    }
    run_in_background(
        this,
        [month = *month, connection = session_.connection, table = session_.own_staff_table] {
            // A failed statement shows as an empty grid, the same as an account without members.
            return query_attendance_grid(connection, table, month).value_or(std::vector<report_cells>{});
        },
        [this, generation](std::vector<report_cells> rows) { show_grid(generation, std::move(rows)); });
}

void attendance_query_window::show_grid(std::uint64_t generation, std::vector<report_cells> rows) {
    if (generation != generation_)  // a later query replaces this one
        return;
    grid_->rows().set_rows(std::move(rows));
}

void attendance_query_window::export_attendance_query() {
    // The grid's own titles, day columns included; the staff titles stay as they are.
    handle_list_export(this, export_dialog_, grid_->rows(), grid_->rows().titles());
}
