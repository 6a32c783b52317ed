/*
 * Builds the add panel's controls at fixed positions inside the group box, with a label beside
 * each. `values` reads them back exactly as they stand when called, and the add button emits that
 * snapshot. The panel never touches the database. The combo boxes are refilled from outside
 * through `set_department_position_lists`, while "退出" only hides the panel, so its contents
 * survive between showings.
 */
#include "attendance/add_attendance_panel.h"

#include "attendance/attendance_texts.h"
#include "attendance/panel_controls.h"
#include "platform/qt_text.h"
#include "text/encoding.h"
#include "ui/department_position_combos.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Converts the box's text with `from_qstring`, the same conversion used for the combo boxes.
std::string text_of_box(const QLineEdit* box) {
    return from_qstring(box->text());
}

}  // namespace

add_attendance_panel::add_attendance_panel(QWidget* parent) : QGroupBox(parent) {
    // The object name is given as UTF-8, while the title comes from a GBK literal through
    // `to_qstring`.
    setObjectName(QString::fromUtf8("分组框1"));
    setTitle(to_qstring("添加考勤资料"_gbk));
    setGeometry(256, 168, 608, 264);
    // Fills its background so the list underneath does not show through.
    setAutoFillBackground(true);  // it lies over the attendance list

    department_ = panel_combo_box(this, "组合框3", {80, 81, 56, 20});
    panel_label(this, "标签25", {16, 81, 64, 15}, "部门-职位；", department_);
    position_ = panel_combo_box(this, "组合框4", {168, 80, 56, 20});
    panel_label(this, "标签26", {135, 81, 24, 15}, "-");
    yy_ = panel_edit_box(this, "备注编辑框4", {80, 118, 144, 25});
    panel_label(this, "标签29", {8, 122, 64, 15}, "YY号：", yy_);
    online_from_ = panel_edit_box(this, "值班时间5", {80, 160, 56, 25});
    panel_label(this, "标签30", {8, 166, 64, 15}, "在线时间：", online_from_);
    panel_label(this, "标签31", {138, 165, 24, 15}, "-");
    online_to_ = panel_edit_box(this, "值班时间6", {168, 160, 56, 25});

    // Both mark buttons are made through this one group, `marks_`.
    marks_ = new QButtonGroup(this);
    attended_ = panel_radio(marks_, this, "单选框4", {384, 40, 72, 24}, "出勤");
    panel_label(this, "标签20", {304, 43, 64, 15}, "是否出勤；", attended_);
    not_attended_ = panel_radio(marks_, this, "单选框3", {464, 40, 72, 24}, "未出勤");
    duty_date_ = panel_date_box(this, "日期框2", {376, 78, 200, 24});
    panel_label(this, "标签21", {304, 83, 64, 15}, "值班日期；", duty_date_);
    duty_from_ = panel_edit_box(this, "值班时间4", {376, 115, 88, 25});
    panel_label(this, "标签22", {304, 121, 64, 15}, "值班时间：", duty_from_);
    duty_to_ = panel_edit_box(this, "值班时间3", {488, 115, 88, 25});
    remark_ = panel_edit_box(this, "备注编辑框2", {376, 155, 200, 25});
    panel_label(this, "标签23", {304, 160, 64, 15}, "备注：", remark_);

    QPushButton* add = panel_button(this, "查询按钮6", {208, 200, 80, 32}, "添加考勤资料");
    // The values are read at the moment of the click, not when the panel was shown.
    connect(add, &QPushButton::clicked, this, [this] { emit add_requested(values()); });
    QPushButton* exit = panel_button(this, "查询按钮5", {336, 200, 80, 32}, "退出");
    // Hiding clears nothing, so the next showing starts from the last values entered.
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void add_attendance_panel::set_department_position_lists(const department_position_lists& lists) {
    show_department_position_lists(department_, position_, lists);
}

attendance_entry add_attendance_panel::values() const {
    attendance_entry entry;
    entry.department = from_qstring(department_->currentText());
    entry.position = from_qstring(position_->currentText());
    entry.yy = text_of_box(yy_);
    entry.online_from = text_of_box(online_from_);
    entry.online_to = text_of_box(online_to_);
    // The mark is built from both check states. With neither button checked it comes out empty.
    entry.mark = attendance_mark(attended_->isChecked(), not_attended_->isChecked());
    // The date goes out as a `QDate`; it becomes text only when the row is made.
    entry.duty_date = duty_date_->date();
    entry.duty_from = text_of_box(duty_from_);
    entry.duty_to = text_of_box(duty_to_);
    entry.remark = text_of_box(remark_);
    return entry;
}
