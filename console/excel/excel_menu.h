#pragma once
// The workbook items of the lists' menus: "导出人事excel" and "导入人事excel" (staff),
// "导出考勤excel" (attendance) and "导出离职人员excel" (resigned), each with its own file
// dialog, which remembers its last file for the life of the window.

#include "excel/import_handler.h"
#include "models/report_model.h"
#include "signin/session.h"
#include "ui/xls_file_dialog.h"

#include <QObject>

#include <string>
#include <vector>

class QAction;
class QWidget;

// The lists and their titles (GBK) given outlive this object; the session is copied.
struct excel_lists {
    report_model& staff;
    report_model& attendance;
    report_model& resigned;
    const std::vector<std::string>& staff_titles;
    const std::vector<std::string>& attendance_titles;
    const std::vector<std::string>& resigned_titles;
};

// The workbook items of the lists' menus, as the pages built them; they outlive this.
struct excel_menu_items {
    QAction* export_staff_excel = nullptr;
    QAction* import_staff_excel = nullptr;
    QAction* export_attendance_excel = nullptr;
    QAction* export_resigned_excel = nullptr;
};

class excel_menu : public QObject {
    Q_OBJECT
public:
    // Connects the items to the commands.
    excel_menu(QWidget* owner, excel_lists lists, const session& signed_in, const excel_menu_items& items);

    void export_staff_excel();
    void import_staff_excel();
    void export_attendance_excel();
    void export_resigned_excel();

    // True while an import stores members (in a worker of its own).
    bool import_running() const { return *running_imports_ > 0; }

signals:
    // The staff list was emptied for an import: loads started before must not fill it.
    void staff_list_replaced();

private:
    QWidget* owner_;
    excel_lists lists_;
    const session session_;
    xls_file_dialog staff_export_dialog_{"通用对话框1", xls_file_dialog::mode::save};
    xls_file_dialog staff_import_dialog_{"通用对话框2", xls_file_dialog::mode::open};
    xls_file_dialog attendance_export_dialog_{"通用对话框4", xls_file_dialog::mode::save};
    xls_file_dialog resigned_export_dialog_{"通用对话框5", xls_file_dialog::mode::save};
    running_imports running_imports_ = std::make_shared<std::atomic<int>>(0);
};
