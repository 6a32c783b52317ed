#pragma once
// The staff list's pop-up menu "菜单" and the staff panel's buttons: each handler
// takes the row or the values it acts on, runs a command and shows the outcome.
//
// The row a command acts on is the one selected when the menu opened, taken whole at that
// moment: a reload while the menu or a dialog is open never moves a command to another
// member.

#include "lists/list_reloads.h"
#include "net/profile_lookup.h"
#include "signin/session.h"
#include "ui/profile_lookup_gate.h"
#include "ui/report_list.h"

#include <QObject>

#include <optional>
#include <string>

class QAction;
class QMenu;
class staff_lists;
class staff_panel;

class staff_page : public QObject {
    Q_OBJECT
public:
    // `owner` holds the menu and owns the message boxes; everything given outlives this.
    staff_page(QWidget* owner, report_list& staff, staff_lists& lists, staff_panel& panel, const session& signed_in,
               list_reloads reloads, const std::string& settings_path);

    // The menu's workbook items, whose commands are the workbook commands (excel/).
    QAction* import_excel_item() const { return import_excel_item_; }
    QAction* export_excel_item() const { return export_excel_item_; }

private:
    void build_menu(QWidget* owner);
    void show_staff_menu(const QPoint& at);
    void look_up_profile_of_yy_box();

    void copy_staff_row();
    void delete_ticked_staff();
    void mark_resigned();
    // Both store what the panel holds, once a look-up of the number in its YY box that is
    // still on its way has filled it.
    void edit_staff_record();
    void save_staff_record();
    void add_department_and_position(const std::string& department, const std::string& position);
    void fill_department_position_combos();
    // After a record was written: the list shows it at once, then every list reloads.
    // Stores what the panel shows, as the record of the row it replaces (the edited row) or
    // as its own YY number's; `failed` is said when it cannot be stored.
    void store_panel_record(const std::optional<report_cells>& replaced, const std::string& failed);
    void show_stored(const report_cells& record, const std::optional<report_cells>& replaced);

    QWidget* owner_;
    report_list& staff_;
    staff_lists& lists_;
    staff_panel& panel_;
    const session session_;
    list_reloads reloads_;
    std::string settings_path_;
    QMenu* menu_ = nullptr;
    QAction* import_excel_item_ = nullptr;
    QAction* export_excel_item_ = nullptr;
    std::optional<report_cells> selected_;  // the row selected when the menu opened
    // The YY profile service, asked when the number box is left and while "修改资料" fills
    // the panel.
    profile_lookup_gate<yy_profile> profile_lookup_;
};
