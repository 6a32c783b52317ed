/*
 * Connects the four workbook menu actions to handlers that pass the matching list, titles and file
 * dialog to the export or import command. Each list has its own dialog member. The import handler
 * also signals that the staff list is being replaced before starting.
 */
#include "excel/excel_commands.h"

#include "excel/export_command.h"
#include "excel/import_command.h"

#include <QAction>
#include <QWidget>

excel_commands::excel_commands(QWidget* owner, excel_lists lists, const session& signed_in,
                               const excel_menu_items& items)
    : QObject(owner), owner_(owner), lists_(lists), session_(signed_in) {
    connect(items.export_staff_excel, &QAction::triggered, this, &excel_commands::export_staff_excel);
    connect(items.import_staff_excel, &QAction::triggered, this, &excel_commands::import_staff_excel);
    connect(items.export_attendance_excel, &QAction::triggered, this, &excel_commands::export_attendance_excel);
    connect(items.export_resigned_excel, &QAction::triggered, this, &excel_commands::export_resigned_excel);
}

void excel_commands::export_staff_excel() {
    export_list_command(owner_, staff_export_dialog_, lists_.staff, lists_.staff_titles);
}

void excel_commands::import_staff_excel() {
    // The signal is emitted before the import starts, so listeners can drop loads begun earlier
    // before the list is refilled.
    emit staff_list_replaced();
    // Only the import receives the session; the exports only read a list.
    import_staff_command(owner_, staff_import_dialog_, lists_.staff, lists_.staff_titles, session_);
}

void excel_commands::export_attendance_excel() {
    export_list_command(owner_, attendance_export_dialog_, lists_.attendance, lists_.attendance_titles);
}

void excel_commands::export_resigned_excel() {
    export_list_command(owner_, resigned_export_dialog_, lists_.resigned, lists_.resigned_titles);
}
