/*
 * Wires the resigned list's context menu to its actions. The constructor builds the menu once and
 * opens it on a right-click request. show_resigned_menu stores the selected row in selected_, and
 * the copy, restore and remark actions then act on that row. The actions that change records go
 * through start_list_command, which runs them off the GUI thread and then applies the reload taken
 * from reloads_. The export item is only created and kept in export_excel_item_.
 */
#include "resigned/resigned_page.h"

#include "lists/command_outcome.h"
#include "lists/menu_item.h"
#include "platform/qt_text.h"
#include "resigned/resigned_commands.h"
#include "staff/staff_clipboard.h"
#include "staff/staff_columns.h"
#include "staff/staff_commands.h"
#include "staff/staff_lists.h"
#include "text/encoding.h"
#include "ui/input_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <utility>

resigned_page::resigned_page(QWidget* owner, report_list& resigned, staff_lists& lists, const session& signed_in,
                             list_reloads reloads)
    : QObject(owner), owner_(owner), resigned_(resigned), lists_(lists), session_(signed_in),
      reloads_(std::move(reloads)) {
    build_menu(owner);
    connect(&resigned_, &QWidget::customContextMenuRequested, this, &resigned_page::show_resigned_menu);
}

void resigned_page::build_menu(QWidget* owner) {
    menu_ = new QMenu(to_qstring("离职人员"_gbk), owner);
    menu_->setObjectName("resigned_menu");
    report_model& rows = resigned_.rows();
    connect(add_menu_item(menu_, "tick_all_rows", "全选离职"), &QAction::triggered, &rows, &report_model::tick_all);
    connect(add_menu_item(menu_, "invert_ticks", "反选离职"), &QAction::triggered, &rows, &report_model::invert_ticks);
    connect(add_menu_item(menu_, "copy_resigned_row", "复制离职信息"), &QAction::triggered, this,
            &resigned_page::copy_resigned_row);
    connect(add_menu_item(menu_, "delete_ticked_resigned", "删除此用户"), &QAction::triggered, this,
            &resigned_page::delete_ticked_resigned);
    connect(add_menu_item(menu_, "restore_resigned", "恢复离职"), &QAction::triggered, this,
            &resigned_page::restore_resigned);
    connect(add_menu_item(menu_, "edit_resigned_remark", "修改离职备注"), &QAction::triggered, this,
            &resigned_page::edit_resigned_remark);
    export_excel_item_ = add_menu_item(menu_, "export_resigned_excel", "导出离职人员excel");
}

void resigned_page::show_resigned_menu(const QPoint& at) {
    // With no row selected, no menu opens; selected_ keeps the row chosen when the menu was last
    // opened.
    const int row = resigned_.selected_row();
    if (row < 0)
        return;
    selected_ = resigned_.rows().row(static_cast<std::size_t>(row));
    menu_->popup(resigned_.viewport()->mapToGlobal(at));
}

void resigned_page::copy_resigned_row() {
    if (selected_)
        QGuiApplication::clipboard()->setText(to_qstring(staff_clipboard_text(*selected_)));
}

void resigned_page::delete_ticked_resigned() {
    list_command command;
    // Deletion acts on the ticked rows, not the selected row. Their YY numbers are captured by
    // value here on the GUI thread, so the worker never reads the model.
    command.run = [yy_numbers = ticked_yy_numbers(resigned_.rows())](const session& signed_in) {
        return delete_members(signed_in, yy_numbers);
    };
    // Only the staff lists are reloaded here, whereas restoring reloads every list.
    command.reload = reloads_.staff_lists();
    command.failed = "删除失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}

void resigned_page::restore_resigned() {
    if (!selected_)
        return;
    list_command command;
    command.run = [yy = (*selected_)[yy_column]](const session& signed_in) { return restore_member(signed_in, yy); };
    command.reload = reloads_.all_lists();
    // start_list_command shows `done` only after a success and `failed` only after a failure.
    command.done = "修改成功！"_gbk;
    command.failed = "修改失败！"_gbk;
    start_list_command(owner_, session_, std::move(command));
}

void resigned_page::edit_resigned_remark() {
    if (!selected_)
        return;
    const std::string yy = (*selected_)[yy_column];
    std::optional<std::string> remark =
        ask_input({"修改离职备注信息！"_gbk, "修改离职备注"_gbk, (*selected_)[remark_column], false}, owner_);
    // A cancelled input box changes nothing and sends nothing.
    if (!remark)
        return;
    // The member's rows show the new remark at once, wherever a reload put them meanwhile.
    report_model& rows = resigned_.rows();
    // Every row carrying this YY number gets the new remark, because one number can have several
    // records.
    for (std::size_t i = 0; i < rows.row_count(); ++i) {
        if (rows.cell(i, yy_column) == yy)
            rows.set_cell(i, remark_column, *remark);
    }
    // This raises the load number, so loads that started earlier drop their rows instead of
    // showing the old remark again before the write commits.
    lists_.lists_changed();
    list_command command;
    command.run = [yy, remark = *remark](const session& signed_in) {
        return set_resigned_remark(signed_in, yy, remark);
    };
    // Nothing reloads after a failure, so the rows keep the edited remark until the next refresh.
    command.reload = reloads_.staff_lists();
    command.done = "修改成功"_gbk;
    command.failed = "修改失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}
