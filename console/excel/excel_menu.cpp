/*
 * Connects the four workbook menu actions to handlers that pass the matching list, titles and file
 * dialog to the export or import handler. The staff import also gets running_imports_, the shared
 * counter that import_running reads, and is preceded by staff_list_replaced.
 */
#include "excel/excel_menu.h"

#include "excel/export_handler.h"
#include "excel/import_handler.h"

#include <QAction>
#include <QWidget>

excel_menu::excel_menu(QWidget* owner, excel_lists lists, const session& signed_in, const excel_menu_items& items)
    : QObject(owner), owner_(owner), lists_(lists), session_(signed_in) {
    connect(items.export_staff_excel, &QAction::triggered, this, &excel_menu::export_staff_excel);
    connect(items.import_staff_excel, &QAction::triggered, this, &excel_menu::import_staff_excel);
    connect(items.export_attendance_excel, &QAction::triggered, this, &excel_menu::export_attendance_excel);
    connect(items.export_resigned_excel, &QAction::triggered, this, &excel_menu::export_resigned_excel);
}

void excel_menu::export_staff_excel() {
    handle_list_export(owner_, staff_export_dialog_, lists_.staff, lists_.staff_titles);
}

void excel_menu::import_staff_excel() {
    // Emitted before the import starts, so loads begun earlier can be dropped before the list is
    // refilled.
    emit staff_list_replaced();
    // The shared counter goes with the import, which runs in its own worker, so import_running can
    // report it.
    handle_staff_import(owner_, staff_import_dialog_, lists_.staff, lists_.staff_titles, session_, running_imports_);
}

void excel_menu::export_attendance_excel() {
    handle_list_export(owner_, attendance_export_dialog_, lists_.attendance, lists_.attendance_titles);
}

void excel_menu::export_resigned_excel() {
    handle_list_export(owner_, resigned_export_dialog_, lists_.resigned, lists_.resigned_titles);
}
