#pragma once
// The leavers list's pop-up menu "离职人员": it opens only on a selected row, which its
// commands take whole when it opens, so a reload meanwhile never moves them to another
// member.

#include "signin/session.h"
#include "staff/list_reloads.h"
#include "ui/report_list.h"

#include <QObject>

#include <optional>

class QMenu;
class staff_lists;

class resigned_page : public QObject {
    Q_OBJECT
public:
    resigned_page(QWidget* owner, report_list& resigned, staff_lists& lists, const session& signed_in,
                  list_reloads reloads);

    QMenu& menu() { return *menu_; }

private:
    void build_menu(QWidget* owner);
    void show_resigned_menu(const QPoint& at);

    void copy_resigned_row();
    void delete_ticked_resigned();
    void restore_resigned();
    void edit_resigned_remark();

    QWidget* owner_;
    report_list& resigned_;
    staff_lists& lists_;
    const session session_;
    list_reloads reloads_;
    QMenu* menu_ = nullptr;
    std::optional<report_cells> selected_;
};
