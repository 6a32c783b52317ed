#include "excel/excel_commands.h"

#include "excel/export_command.h"
#include "excel/import_command.h"

#include <QAction>
#include <QMenu>

namespace {

template <typename Handler>
void connect_item(QMenu& menu, const char* command, excel_commands* target, Handler handler) {
    if (QAction* item = menu.findChild<QAction*>(QString::fromUtf8(command)))
        QObject::connect(item, &QAction::triggered, target, handler);
}

}  // namespace

excel_commands::excel_commands(QWidget* owner, excel_lists lists, const session& signed_in, QMenu& staff_menu,
                               QMenu& attendance_menu, QMenu& resigned_menu)
    : QObject(owner), owner_(owner), lists_(lists), session_(signed_in) {
    connect_item(staff_menu, "export_staff_excel", this, &excel_commands::export_staff_excel);
    connect_item(staff_menu, "import_staff_excel", this, &excel_commands::import_staff_excel);
    connect_item(attendance_menu, "export_attendance_excel", this, &excel_commands::export_attendance_excel);
    connect_item(resigned_menu, "export_resigned_excel", this, &excel_commands::export_resigned_excel);
}

void excel_commands::export_staff_excel() {
    export_list_command(owner_, staff_export_dialog_, lists_.staff, lists_.staff_titles);
}

void excel_commands::import_staff_excel() {
    emit staff_list_replaced();
    import_staff_command(owner_, staff_import_dialog_, lists_.staff, lists_.staff_titles, session_);
}

void excel_commands::export_attendance_excel() {
    export_list_command(owner_, attendance_export_dialog_, lists_.attendance, lists_.attendance_titles);
}

void excel_commands::export_resigned_excel() {
    export_list_command(owner_, resigned_export_dialog_, lists_.resigned, lists_.resigned_titles);
}
