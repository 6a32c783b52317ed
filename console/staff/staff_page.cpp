/*
 * Connects the staff list's pop-up menu and the staff panel's signals to handlers that act on the
 * list's rows. show_staff_menu copies the selected row into selected_, and the copy, resign and
 * edit handlers read that copy, not the live list. Commands that write records run through
 * start_list_command or start_busy_work. On success they either edit the model in place, call
 * lists_changed and start a refresh, or leave reloading every list to the command. Edits and saves
 * are queued behind profile_lookup_, so a YY look-up still on its way has filled the panel before
 * panel_.values() is read.
 */
#include "staff/staff_page.h"

#include "lists/command_outcome.h"
#include "lists/menu_item.h"
#include "platform/qt_text.h"
#include "queries/query_windows.h"
#include "settings/department_position.h"
#include "staff/staff_clipboard.h"
#include "staff/staff_columns.h"
#include "staff/staff_commands.h"
#include "staff/staff_lists.h"
#include "staff/staff_panel.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <utility>

// The gate's three lambdas read the panel's YY box, ask look_up_profile, and pass the number with
// its profile back to the panel; the two that capture this are held by a member, so they end with
// the page.
staff_page::staff_page(QWidget* owner, report_list& staff, staff_lists& lists, staff_panel& panel,
                       const session& signed_in, list_reloads reloads, const std::string& settings_path)
    : QObject(owner), owner_(owner), staff_(staff), lists_(lists), panel_(panel), session_(signed_in),
      reloads_(std::move(reloads)), settings_path_(settings_path),
      profile_lookup_({.window = owner,
                       .number_in_box = [this] { return panel_.yy_text(); },
                       .look_up = [](const std::string& yy) { return look_up_profile(yy); },
                       .show = [this](const std::string& yy,
                                      const yy_profile& profile) { panel_.show_looked_up_profile(yy, profile); }}) {
    // The menu must exist before show_staff_menu can be reached, since that handler pops menu_
    // without checking it.
    build_menu(owner);
    connect(&staff_, &QWidget::customContextMenuRequested, this, &staff_page::show_staff_menu);
    connect(&panel_, &staff_panel::save_requested, this, &staff_page::save_staff_record);
    connect(&panel_, &staff_panel::add_lists_requested, this, &staff_page::add_department_and_position);
    connect(&panel_, &staff_panel::yy_box_left, this, &staff_page::look_up_profile_of_yy_box);
    fill_department_position_combos();
}

void staff_page::look_up_profile_of_yy_box() {
    // An empty box takes the number of the row the menu was opened on.
    std::string yy = panel_.yy_text();
    if (yy.empty()) {
        // With no row captured since the menu last opened, the box is set empty and the look-up
        // still runs with an empty number.
        yy = selected_ ? (*selected_)[yy_column] : std::string();
        panel_.set_yy_text(yy);
    }
    // Asked at every leave, so that a look-up that failed can be tried again; the service
    // may take its time: the window goes on meanwhile.
    profile_lookup_.look_up(yy);
}

// Each item gets an object name and a label from add_menu_item. The two workbook items are left
// unconnected here and handed out through the accessors.
void staff_page::build_menu(QWidget* owner) {
    menu_ = new QMenu(to_qstring("菜单"_gbk), owner);
    menu_->setObjectName("staff_menu");
    report_model& rows = staff_.rows();
    connect(add_menu_item(menu_, "tick_all_rows", "全选人事"), &QAction::triggered, &rows, &report_model::tick_all);
    connect(add_menu_item(menu_, "invert_ticks", "反选人事"), &QAction::triggered, &rows, &report_model::invert_ticks);
    connect(add_menu_item(menu_, "hide_ticked_staff_rows", "删除本行"), &QAction::triggered, &lists_,
            &staff_lists::hide_ticked_staff_rows);
    connect(add_menu_item(menu_, "copy_staff_row", "复制本行"), &QAction::triggered, this, &staff_page::copy_staff_row);
    connect(add_menu_item(menu_, "delete_ticked_staff", "删除用户"), &QAction::triggered, this,
            &staff_page::delete_ticked_staff);
    connect(add_menu_item(menu_, "show_staff_panel", "添加用户"), &QAction::triggered, &panel_,
            &staff_panel::open_for_new_record);
    connect(add_menu_item(menu_, "mark_resigned", "添加离职"), &QAction::triggered, this, &staff_page::mark_resigned);
    connect(add_menu_item(menu_, "edit_staff_record", "修改资料"), &QAction::triggered, this,
            &staff_page::edit_staff_record);
    // One query_windows serves both query items and reads the same rows model as the list.
    auto* queries = new query_windows(owner, rows, session_);
    connect(add_menu_item(menu_, "department_query", "部门查询"), &QAction::triggered, queries,
            &query_windows::open_department_query);
    connect(add_menu_item(menu_, "attendance_query", "考勤查询"), &QAction::triggered, queries,
            &query_windows::open_attendance_query);
    import_excel_item_ = add_menu_item(menu_, "import_staff_excel", "导入人事excel");
    export_excel_item_ = add_menu_item(menu_, "export_staff_excel", "导出人事excel");
}

void staff_page::show_staff_menu(const QPoint& at) {
    // The menu opens with or without a selected row.
    const int row = staff_.selected_row();
    // Cleared first, so opening the menu with nothing selected does not leave an earlier member's
    // row for copy, resign or edit to act on.
    selected_.reset();
    if (row >= 0)
        selected_ = staff_.rows().row(static_cast<std::size_t>(row));
    // The requested position is in viewport coordinates, so it is mapped from the viewport, not
    // from the list widget.
    menu_->popup(staff_.viewport()->mapToGlobal(at));
}

void staff_page::copy_staff_row() {
    // Without a captured row an empty report_cells is passed, and the clipboard gets whatever
    // staff_clipboard_text makes of it.
    QGuiApplication::clipboard()->setText(to_qstring(staff_clipboard_text(selected_.value_or(report_cells{}))));
}

void staff_page::delete_ticked_staff() {
    // The numbers are taken now; the ticked rows leave the list once the records are gone
    // (the busy window takes no ticks meanwhile), and a refresh then shows what the table
    // holds.
    list_command command;
    // The ticked YY numbers are read on the GUI thread and captured by value, so the command's run
    // step never touches the model.
    command.run = [yy_numbers = ticked_yy_numbers(staff_.rows())](const session& signed_in) {
        return delete_members(signed_in, yy_numbers);
    };
    command.after_success = [this] {
        // The model is edited in place: ticked rows are taken out and the rest renumbered before
        // the other lists are told and a refresh starts.
        staff_.rows().take_ticked_rows();
        staff_.rows().renumber();
        lists_.lists_changed();
        reloads_.start_refresh();
    };
    command.failed = "删除失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}

void staff_page::mark_resigned() {
    if (!selected_)
        return;
    list_command command;
    // Only the YY number of the captured row is copied into the command.
    command.run = [yy = (*selected_)[yy_column]](const session& signed_in) {
        return mark_member_resigned(signed_in, yy);
    };
    // Unlike deletion, the model is not edited here; every list is reloaded once the command is
    // done.
    command.reload = reloads_.all_lists();
    command.done = "添加成功"_gbk;
    command.failed = "添加失败"_gbk;
    start_list_command(owner_, session_, std::move(command));
}

void staff_page::edit_staff_record() {
    if (!selected_)
        return;
    // Copied, so the callback still names the edited row even if the menu is reopened and
    // selected_ changes before the look-up ends.
    const report_cells row = *selected_;
    panel_.show();
    panel_.fill(row);
    // The record is rewritten at once with what the service says now (a look-up that finds
    // no nickname leaves the stored one); "添加/修改用户资料" stores the changes.
    profile_lookup_.look_up(row[yy_column]);
    // The edited row is passed as `replaced`, which makes store_panel_record key the write by the
    // row's old YY number.
    profile_lookup_.after_pending_look_up([this, row] { store_panel_record(row, "修改失败"_gbk); });
}

void staff_page::save_staff_record() {
    // A new record has nothing to replace, so it is keyed by the number in the panel's YY box.
    profile_lookup_.after_pending_look_up([this] { store_panel_record(std::nullopt, "添加失败"_gbk); });
}

void staff_page::store_panel_record(const std::optional<report_cells>& replaced, const std::string& failed) {
    // The record is written off the GUI thread while the window is busy (still painting).
    const report_cells record = panel_.values();
    // For an edit the key stays the original number: row YY 1001 with the box changed to 1002
    // calls store_member(session, "1001", record holding 1002).
    const std::string yy = replaced ? (*replaced)[yy_column] : record[yy_column];
    // The worker lambda captures only copies (session, key, record); the completion lambda
    // captures this and runs after the worker reports whether the record was stored.
    start_busy_work(
        owner_, [signed_in = session_, yy, record] { return store_member(signed_in, yy, record); },
        [this, record, replaced, failed](bool stored) {
            if (!stored) {
                show_message(failed, {}, message_buttons::ok, owner_);
                return;
            }
            show_stored(record, replaced);
        });
}

// When no row equals `replaced` any more, for example after a reload changed it, nothing is
// removed and the record is only appended.
void staff_page::show_stored(const report_cells& record, const std::optional<report_cells>& replaced) {
    report_model& rows = staff_.rows();
    if (replaced) {
        // The row that was edited, found by its content; the others keep their numbers.
        for (std::size_t i = 0; i < rows.row_count(); ++i) {
            // Rows are compared whole, and only the first equal row is removed.
            if (rows.row(i) == *replaced) {
                rows.remove_row(i);
                break;
            }
        }
    }
    report_cells shown = record;
    // The stored row goes last, numbered one past the count: a new record added to 5 rows gets
    // number 6.
    shown[number_column] = std::to_string(rows.row_count() + 1);
    rows.append_row(std::move(shown));
    lists_.lists_changed();
    reloads_.start_refresh();
}

// The outcome of the addition drives both the panel's combos and the message boxes; the lists are
// read back from the settings file, not kept in memory.
void staff_page::add_department_and_position(const std::string& department, const std::string& position) {
    const department_position_addition addition =
        add_to_department_position_lists(settings_path_, department, position);
    panel_.show_lists_after_addition(read_department_position_lists(settings_path_), addition);
    // One message box per message, shown one after another.
    for (const std::string& message : department_position_addition_messages(addition))
        show_message(message, {}, message_buttons::ok, owner_);
}

// Called once from the constructor; after that the combos change only through
// add_department_and_position.
void staff_page::fill_department_position_combos() {
    panel_.set_department_position_lists(read_department_position_lists(settings_path_));
}
