#pragma once
// The workbook items of the lists' menus: "导出人事excel" and "导入人事excel" (personnel),
// "导出考勤excel" (attendance) and "导出离职人员excel" (leavers), each with its own file
// dialog, which remembers its last file for the life of the window.

#include "signin/session.h"
#include "ui/report_list.h"
#include "ui/xls_file_dialog.h"

#include <QObject>

#include <string>
#include <vector>

class QMenu;
class QWidget;

// The lists and their titles (GBK) given outlive this object; the session is copied.
struct excel_lists {
    report_model& personnel;
    report_model& attendance;
    report_model& resigned;
    const std::vector<std::string>& staff_titles;
    const std::vector<std::string>& attendance_titles;
    const std::vector<std::string>& resigned_titles;
};

class excel_commands : public QObject {
    Q_OBJECT
public:
    // Connects the items of the three menus (found by their command names).
    excel_commands(QWidget* owner, excel_lists lists, const session& signed_in, QMenu& staff_menu,
                   QMenu& attendance_menu, QMenu& resigned_menu);

    void export_staff_excel();
    void import_staff_excel();
    void export_attendance_excel();
    void export_resigned_excel();

signals:
    // The personnel list was emptied for an import: loads started before must not fill it.
    void personnel_replaced();

private:
    QWidget* owner_;
    excel_lists lists_;
    const session session_;
    xls_file_dialog staff_export_dialog_{"通用对话框1", xls_file_dialog::mode::save};
    xls_file_dialog staff_import_dialog_{"通用对话框2", xls_file_dialog::mode::open};
    xls_file_dialog attendance_export_dialog_{"通用对话框4", xls_file_dialog::mode::save};
    xls_file_dialog resigned_export_dialog_{"通用对话框5", xls_file_dialog::mode::save};
};
