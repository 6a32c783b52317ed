/*
 * Wires the attendance list's pop-up menu and the add and modify panels to their handlers. A right
 * click stores the selected row whole in selected_, and every menu handler acts on that stored
 * row. Delete, add and save each build a list_command with a run step that takes the session and a
 * reload from the attendance list's loader; add and save also set the outcome texts. Each command
 * then goes to start_list_command. Opening the modify panel fixes modified_, the record's YY
 * number and duty date, which a save uses as its key and moves to the new date once the save
 * succeeds.
 */
#include "attendance/attendance_page.h"

#include "attendance/add_attendance_panel.h"
#include "attendance/attendance_clipboard.h"
#include "attendance/attendance_columns.h"
#include "attendance/attendance_list.h"
#include "attendance/modify_attendance_panel.h"
#include "platform/qt_text.h"
#include "settings/department_position.h"
#include "staff/command_outcome.h"
#include "staff/menu_item.h"
#include "text/encoding.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

attendance_page::attendance_page(QWidget* owner, report_list& list, attendance_list& rows,
                                 add_attendance_panel& add_panel, modify_attendance_panel& modify_panel,
                                 const session& signed_in, const std::string& settings_path)
    : QObject(owner), owner_(owner), list_(list), rows_(rows), add_panel_(add_panel), modify_panel_(modify_panel),
      session_(signed_in), settings_path_(settings_path) {
    // The menu is built before the context-menu signal is connected, so menu_ already exists when
    // the first right click reaches show_attendance_menu.
    build_menu(owner);
    connect(&list_, &QWidget::customContextMenuRequested, this, &attendance_page::show_attendance_menu);
    connect(&add_panel_, &add_attendance_panel::add_requested, this, &attendance_page::add_attendance_record);
    connect(&modify_panel_, &modify_attendance_panel::save_requested, this, &attendance_page::save_attendance_changes);
}

void attendance_page::build_menu(QWidget* owner) {
    menu_ = new QMenu(to_qstring("考情表"_gbk), owner);
    menu_->setObjectName("attendance_menu");
    connect(add_menu_item(menu_, "copy_attendance_row", "复制此行"), &QAction::triggered, this,
            &attendance_page::copy_attendance_row);
    connect(add_menu_item(menu_, "hide_attendance_row", "删除此行"), &QAction::triggered, this,
            &attendance_page::hide_attendance_row);
    connect(add_menu_item(menu_, "delete_attendance_record", "删除此项考勤"), &QAction::triggered, this,
            &attendance_page::delete_attendance_record);
    connect(add_menu_item(menu_, "open_add_attendance", "添加考勤"), &QAction::triggered, this,
            &attendance_page::open_add_attendance);
    connect(add_menu_item(menu_, "open_modify_attendance", "修改考勤资料"), &QAction::triggered, this,
            &attendance_page::open_modify_attendance);
    add_menu_item(menu_, "export_attendance_excel", "导出考勤excel");  // wired by excel_commands
}

void attendance_page::show_attendance_menu(const QPoint& at) {
    // The menu opens with or without a selected row.
    const int row = list_.selected_row();
    // Cleared first, so a right click on empty space cannot leave an earlier click's row for the
    // handlers to act on.
    selected_.reset();
    if (row >= 0)
        selected_ = list_.rows().row(static_cast<std::size_t>(row));
    menu_->popup(list_.viewport()->mapToGlobal(at));
}

void attendance_page::copy_attendance_row() {
    // With no row stored, the clipboard text of an empty row is copied instead.
    QGuiApplication::clipboard()->setText(to_qstring(attendance_clipboard_text(selected_.value_or(report_cells{}))));
}

void attendance_page::hide_attendance_row() {
    // Goes through the list alone and starts no command, so no table is written.
    if (selected_)
        rows_.hide_row(*selected_);
}

void attendance_page::delete_attendance_record() {
    if (!selected_)
        return;
    const report_cells& row = *selected_;
    // No message either way; the list shows what the table holds once the rows are gone.
    list_command command;
    // The YY number and duty date are captured by value, because the command runs after this
    // handler returns and the next right click replaces selected_.
    command.run = [yy = row[attendance_yy_column], day = row[attendance_duty_date_column]](const session& s) {
        return delete_attendance_of_day(s, yy, day);
    };
    // After the command the attendance list reloads, so the deleted rows drop out of it.
    command.reload = rows_.loader();
    start_list_command(owner_, session_, std::move(command));
}

void attendance_page::open_add_attendance() {
    add_panel_.show();
    add_panel_.raise();
    // Read again at every opening: the lists may have grown meanwhile.
    add_panel_.set_department_position_lists(read_department_position_lists(settings_path_));
}

void attendance_page::open_modify_attendance() {
    if (!selected_)
        return;
    const report_cells& row = *selected_;
    // The key comes from the stored row before the panel is filled, so later right clicks or
    // reloads cannot change which record a save targets.
    modified_ = attendance_key{row[attendance_yy_column], row[attendance_duty_date_column]};
    modify_panel_.show();
    modify_panel_.raise();
    modify_panel_.fill(row);
}

void attendance_page::add_attendance_record(const attendance_entry& entry) {
    list_command command;
    // The entry is captured by value, since the command runs after this handler has returned.
    command.run = [entry](const session& s) { return insert_attendance_record(s, entry); };
    command.reload = rows_.loader();
    command.done = "添加成功"_gbk;
    command.failed = "添加失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}

void attendance_page::save_attendance_changes(const attendance_changes& changes) {
    // A save before the panel was ever opened on a record does nothing.
    if (!modified_)
        return;
    list_command command;
    // The key is copied when the command starts. after_success later changes modified_, but not
    // this copy.
    command.run = [key = *modified_, changes](const session& s) { return update_attendance_record(s, key, changes); };
    // The panel still shows the record, which now carries its new date. (The window takes no
    // input while the command runs: the panel cannot be opened on another record meanwhile.)
    command.after_success = [this, day = changes.duty_date] {
        if (modified_)
            modified_->duty_date = day;
    };
    command.reload = rows_.loader();
    command.done = "修改成功"_gbk;
    command.failed = "修改失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}
