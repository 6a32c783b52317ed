/*
 * Builds the modify panel's controls and converts between an attendance-list row and an
 * attendance_changes value. fill writes a row into the controls with filling_ set, so its own date
 * change is not taken for the user's. values() reads the controls back when "修改考勤资料" is clicked,
 * which emits save_requested. kept_date_text_ carries a stored duty date that parse_join_date
 * cannot read until the user picks a date.
 */
#include "attendance/modify_attendance_panel.h"

#include "attendance/attendance_columns.h"
#include "attendance/attendance_texts.h"
#include "attendance/panel_controls.h"
#include "lists/join_date.h"
#include "platform/qt_text.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

modify_attendance_panel::modify_attendance_panel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QString::fromUtf8("分组框5"));
    setTitle(to_qstring("修改考勤资料"_gbk));
    setGeometry(904, 232, 296, 264);
    setAutoFillBackground(true);  // it lies over the attendance list

    marks_ = new QButtonGroup(this);
    attended_ = panel_radio(marks_, this, "单选框1", {88, 32, 72, 24}, "出勤");
    panel_label(this, "标签32", {8, 35, 64, 15}, "是否出勤；", attended_);
    not_attended_ = panel_radio(marks_, this, "单选框2", {168, 32, 72, 24}, "未出勤");
    duty_date_ = panel_date_box(this, "日期框4", {80, 70, 200, 24});
    panel_label(this, "标签35", {8, 75, 64, 15}, "值班日期；", duty_date_);
    connect(duty_date_, &QDateEdit::dateChanged, this, [this] {
        // fill's setDate also emits dateChanged; only a change outside fill counts as the user's
        // choice and drops the kept text.
        if (!filling_)
            kept_date_text_.reset();  // the user chose a date
    });
    duty_from_ = panel_edit_box(this, "值班时间1", {80, 107, 88, 25});
    panel_label(this, "标签36", {8, 113, 64, 15}, "值班时间：", duty_from_);
    QLabel* hyphen = panel_label(this, "透明标签2", {178, 104, 16, 32}, "-");
    hyphen->setAttribute(Qt::WA_TranslucentBackground);
    duty_to_ = panel_edit_box(this, "值班时间2", {192, 107, 88, 25});
    remark_ = panel_edit_box(this, "备注编辑框", {80, 147, 200, 25});
    panel_label(this, "标签37", {8, 152, 64, 15}, "备注：", remark_);

    QPushButton* save = panel_button(this, "查询按钮3", {64, 200, 80, 32}, "修改考勤资料");
    // The values are read at the moment of the click, not when fill ran.
    connect(save, &QPushButton::clicked, this, [this] { emit save_requested(values()); });
    QPushButton* exit = panel_button(this, "查询按钮4", {168, 200, 80, 32}, "退出");
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void modify_attendance_panel::fill(const report_cells& row) {
    // A row shorter than a column yields empty text instead of indexing past its end.
    auto cell = [&row](attendance_column column) { return column < row.size() ? row[column] : std::string(); };
    filling_ = true;
    const std::string mark = cell(attendance_present_column);
    // Both buttons are cleared first, so a mark other than "√" or "×" leaves neither checked
    // rather than the previous record's.
    uncheck_all(marks_);
    if (mark == "×"_gbk)
        not_attended_->setChecked(true);
    else if (mark == "√"_gbk)
        attended_->setChecked(true);

    const std::string duty_date = cell(attendance_duty_date_column);
    const std::optional<QDate> date = parse_join_date(duty_date);
    // An unreadable date shows today but is kept as text, so saving without touching the date
    // writes the stored text back unchanged.
    duty_date_->setDate(date ? *date : current_date_time().date());
    if (date)
        kept_date_text_.reset();
    else
        kept_date_text_ = duty_date;

    const duty_time_parts times = split_duty_time(cell(attendance_duty_time_column));
    duty_from_->setText(to_qstring(times.start));
    duty_to_->setText(to_qstring(times.end));
    remark_->setText(to_qstring(cell(attendance_remark_column)));
    filling_ = false;
}

attendance_changes modify_attendance_panel::values() const {
    attendance_changes changes;
    changes.present = attendance_mark(attended_->isChecked(), not_attended_->isChecked());
    // The kept text wins over the date box until dateChanged clears it.
    changes.duty_date = kept_date_text_ ? *kept_date_text_ : duty_date_text(duty_date_->date());
    changes.duty_time = duty_time_text(from_qstring(duty_from_->text()), from_qstring(duty_to_->text()));
    changes.remark = from_qstring(remark_->text());
    return changes;
}
