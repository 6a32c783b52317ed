#pragma once
// The attendance list's pop-up menu "考情表" and the buttons of its two panels: each
// handler takes the row or the values it acts on and starts a command, which writes off the
// GUI thread with the window busy, reloads the list and shows the outcome.
//
// The row a menu command acts on is the one selected when the menu opened, taken whole at
// that moment; the modify panel keeps the record it was opened on (its YY number and duty
// date) until it is opened again, so a later right click or reload never moves a save to
// another record.

#include "attendance/attendance_commands.h"
#include "signin/session.h"
#include "ui/report_list.h"

#include <QObject>

#include <optional>
#include <string>

class QAction;
class QMenu;
class add_attendance_panel;
class attendance_list;
class modify_attendance_panel;

class attendance_page : public QObject {
    Q_OBJECT
public:
    // `owner` holds the menu and owns the message boxes; everything given outlives this.
    attendance_page(QWidget* owner, report_list& list, attendance_list& rows, add_attendance_panel& add_panel,
                    modify_attendance_panel& modify_panel, const session& signed_in, const std::string& settings_path);

    // The menu's workbook item, whose command is a workbook command (excel/).
    QAction* export_excel_item() const { return export_excel_item_; }

private:
    void build_menu(QWidget* owner);
    void show_attendance_menu(const QPoint& at);

    void copy_attendance_row();
    void hide_attendance_row();
    void delete_attendance_record();
    void open_add_attendance();
    void open_modify_attendance();
    void add_attendance_record(const attendance_entry& entry);
    void save_attendance_changes(const attendance_changes& changes);

    QWidget* owner_;
    report_list& list_;
    attendance_list& rows_;
    add_attendance_panel& add_panel_;
    modify_attendance_panel& modify_panel_;
    const session session_;
    std::string settings_path_;
    QMenu* menu_ = nullptr;
    QAction* export_excel_item_ = nullptr;
    std::optional<report_cells> selected_;    // the row selected when the menu opened
    std::optional<attendance_key> modified_;  // the record the modify panel shows
};
