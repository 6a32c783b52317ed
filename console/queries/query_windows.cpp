/*
 * Opens the two query windows over one owner widget. The department query is built anew on each
 * call, while the attendance query is kept in a guarded pointer and reused.
 */
#include "queries/query_windows.h"

#include "queries/attendance_query_window.h"
#include "queries/department_query_window.h"

query_windows::query_windows(QWidget* owner, const report_model& staff, const session& signed_in)
    : QObject(owner), owner_(owner), staff_(staff), session_(signed_in) {}

void query_windows::open_department_query() {
    (new department_query_window(staff_, owner_))->show();
}

void query_windows::open_attendance_query() {
    // The QPointer reads null once the window has been destroyed, so a destroyed window is built
    // again.
    if (!attendance_query_)
        attendance_query_ = new attendance_query_window(session_, owner_);
    // Clears only the minimized flag, so a minimized window comes back in its former state before
    // being raised and focused.
    attendance_query_->setWindowState(attendance_query_->windowState() & ~Qt::WindowMinimized);
    attendance_query_->show();
    attendance_query_->raise();
    attendance_query_->activateWindow();
}
