#pragma once
// Opening the two query windows from the personnel list's menu: "部门查询" anew each time
// (modal, over the list's rows), "考勤查询" once, brought back to the front when chosen
// while it is open.

#include "signin/session.h"

#include <QObject>
#include <QPointer>

class QWidget;
class attendance_query_window;
class report_model;

class query_windows : public QObject {
    Q_OBJECT
public:
    // Everything given outlives this; `owner` owns the windows.
    query_windows(QWidget* owner, const report_model& personnel, const session& signed_in);

    void open_department_query();
    void open_attendance_query();

private:
    QWidget* owner_;
    const report_model& personnel_;
    const session session_;
    QPointer<attendance_query_window> attendance_query_;
};
