/*
 * Sets up the department query dialog and runs its searches. query_department clears the results,
 * takes a new generation number and runs the search on copies in a worker. show_results sets the
 * found rows only when no later search has started.
 */
#include "queries/department_query_window.h"

#include "excel/list_export.h"
#include "lists/placeholder_box.h"
#include "platform/background.h"
#include "platform/qt_text.h"
#include "queries/department_query.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"
#include "ui/placed_control.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <utility>

department_query_window::department_query_window(const report_model& staff, QWidget* parent)
    : QDialog(parent), staff_(staff), search_(department_query_rows) {
    setObjectName("department_query_window");
    setWindowTitle(text_of("部门查询"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The console's other windows wait while it is open.
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(1211, 569);
    move(50, 50);

    text_box_ = place(new placeholder_box("请输入要查询的内容"_gbk, placeholder_box::clear_on::never, this), "编辑框1",
                      {8, 16, 168, 24});
    auto* query = place(new QPushButton(text_of("查询"), this), "按钮1", {192, 16, 104, 24});
    auto* caption = place(new QLabel(text_of("查询条件"), this), "透明标签1", {328, 16, 56, 24});
    caption->setAttribute(Qt::WA_TranslucentBackground);
    // A typed condition is searched for like the four offered ones.
    condition_box_ = place(new QComboBox(this), "组合框1", {400, 16, 120, 20});
    condition_box_->setEditable(true);
    // NoInsert keeps a typed condition out of the list, so the choices stay the four added below.
    condition_box_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* condition : {"昵称", "部门", "职位", "考核人"})
        condition_box_->addItem(text_of(condition));
    condition_box_->setCurrentIndex(0);
    results_ = place(new report_list(staff_list_columns(), false, this), "超级列表框1", {8, 64, 1192, 472});

    connect(query, &QPushButton::clicked, this, &department_query_window::query_department);
}

void department_query_window::query_department() {
    // Cleared at once, so old results never stand under a new condition while the worker runs.
    results_->rows().set_rows({});
    const std::uint64_t generation = ++generation_;
    // The condition, the text and the search function are copied at the press too, so editing the
    // boxes or calling set_search meanwhile affects only later searches.
    run_in_background(
        this,
        [search = search_, staff = take_list_snapshot(staff_, staff_.titles()),
         condition = from_qstring(condition_box_->currentText()),
         text = from_qstring(text_box_->text())] { return search(staff.titles, staff.rows, condition, text); },
        [this, generation](std::vector<report_cells> found) { show_results(generation, std::move(found)); });
}

void department_query_window::show_results(std::uint64_t generation, std::vector<report_cells> rows) {
    if (generation == generation_)  // a later search replaces this one
        results_->rows().set_rows(std::move(rows));
}
