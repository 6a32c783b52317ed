#pragma once
// The modify panel "分组框5" ("修改考勤资料"): the attendance mark, duty date, duty time
// and remark of one record. It takes the record's row in (fill) and hands the changes out
// with "修改考勤资料"; it runs no statement. "退出" hides it and clears nothing.

#include "models/report_model.h"
#include "records/attendance.h"

#include <QGroupBox>

#include <optional>
#include <string>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class modify_attendance_panel : public QGroupBox {
    Q_OBJECT
public:
    // Hidden until shown; the boxes empty, neither button checked, the date today.
    explicit modify_attendance_panel(QWidget* parent);

    // Shows a row of the attendance list, replacing everything a previous record left:
    // the button of its mark ("√" or "×"; neither for any other text), its duty date (a
    // date that does not read as one is kept as it is until the user picks a date), its
    // duty time split at the first and the last "-", its remark.
    void fill(const report_cells& row);
    // The changes the panel describes: the date as a duty date without leading zeros, an
    // end time left empty leaves the start alone.
    attendance_changes values() const;

signals:
    void save_requested(const attendance_changes& changes);  // "修改考勤资料"

private:
    QButtonGroup* marks_ = nullptr;
    QRadioButton* attended_ = nullptr;
    QRadioButton* not_attended_ = nullptr;
    QDateEdit* duty_date_ = nullptr;
    QLineEdit* duty_from_ = nullptr;
    QLineEdit* duty_to_ = nullptr;
    QLineEdit* remark_ = nullptr;
    std::optional<std::string> kept_date_text_;  // a stored duty date that is no date
    bool filling_ = false;
};
