#pragma once
// The add panel "分组框1" ("添加考勤资料"): department and position from data.ini's lists,
// the member's number and online hours, the attendance mark, the duty date and time and a
// remark. It hands its values out with "添加考勤资料" and runs no statement; "退出" hides
// it and clears nothing.

#include "attendance/attendance_entry.h"
#include "settings/department_position.h"

#include <QGroupBox>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class add_attendance_panel : public QGroupBox {
    Q_OBJECT
public:
    // Hidden until shown; the boxes empty, neither button checked, the date today.
    explicit add_attendance_panel(QWidget* parent);

    // Replaces the combo boxes' items (empty items included) and selects the first.
    void set_department_position_lists(const department_position_lists& lists);
    attendance_entry values() const;

signals:
    void add_requested(const attendance_entry& entry);  // "添加考勤资料"

private:
    QComboBox* department_ = nullptr;
    QComboBox* position_ = nullptr;
    QLineEdit* yy_ = nullptr;
    QLineEdit* online_from_ = nullptr;
    QLineEdit* online_to_ = nullptr;
    QButtonGroup* marks_ = nullptr;
    QRadioButton* attended_ = nullptr;
    QRadioButton* not_attended_ = nullptr;
    QDateEdit* duty_date_ = nullptr;
    QLineEdit* duty_from_ = nullptr;
    QLineEdit* duty_to_ = nullptr;
    QLineEdit* remark_ = nullptr;
};
