#include "attendance/attendance_page.h"

#include "attendance/add_attendance_panel.h"
#include "attendance/attendance_clipboard.h"
#include "attendance/attendance_columns.h"
#include "attendance/attendance_list.h"
#include "attendance/modify_attendance_panel.h"
#include "platform/qt_text.h"
#include "settings/department_position.h"
#include "staff/menu_item.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

attendance_page::attendance_page(QWidget* owner, report_list& list, attendance_list& rows,
                                 add_attendance_panel& add_panel, modify_attendance_panel& modify_panel,
                                 const session& signed_in, const std::string& settings_path)
    : QObject(owner), owner_(owner), list_(list), rows_(rows), add_panel_(add_panel), modify_panel_(modify_panel),
      session_(signed_in), settings_path_(settings_path) {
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
    selected_.reset();
    if (row >= 0)
        selected_ = list_.rows().row(static_cast<std::size_t>(row));
    menu_->popup(list_.viewport()->mapToGlobal(at));
}

void attendance_page::copy_attendance_row() {
    QGuiApplication::clipboard()->setText(to_qstring(attendance_clipboard_text(selected_.value_or(report_cells{}))));
}

void attendance_page::hide_attendance_row() {
    if (selected_)
        rows_.hide_row(*selected_);
}

void attendance_page::delete_attendance_record() {
    if (!selected_)
        return;
    const report_cells& row = *selected_;
    // No message either way; the list shows what the table holds once the rows are gone.
    if (delete_attendance_of_day(session_, row[attendance_yy_column], row[attendance_duty_date_column]))
        rows_.reload_now(session_);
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
    modified_ = attendance_key{row[attendance_yy_column], row[attendance_duty_date_column]};
    modify_panel_.show();
    modify_panel_.raise();
    modify_panel_.fill(row);
}

void attendance_page::add_attendance_record(const attendance_entry& entry) {
    end_write(insert_attendance_record(session_, entry), "添加成功"_gbk, "添加失败"_gbk);
}

void attendance_page::save_attendance_changes(const attendance_changes& changes) {
    if (!modified_)
        return;
    const bool saved = update_attendance_record(session_, *modified_, changes);
    // The panel still shows the record, which now carries its new date.
    if (saved)
        modified_->duty_date = changes.duty_date;
    end_write(saved, "修改成功"_gbk, "修改失败"_gbk);
}

void attendance_page::end_write(bool succeeded, const std::string& done, const std::string& failed) {
    if (succeeded)
        rows_.reload_now(session_);
    show_message(succeeded ? done : failed, {}, message_buttons::ok, owner_);
}
