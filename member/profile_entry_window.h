#pragma once
// The member client's only working window after sign-in: a YY number's public profile is
// looked up into the left group, the membership data typed into the right one, and
// "添加用户" adds the whole as one row to the signed-in account's staff table.
// Handlers read the controls and hand the work off the GUI thread (member_record.h,
// department_position.h, profile_lookup.h); widgets are touched on the GUI thread only.

#include "net/profile_lookup.h"
#include "settings/department_position.h"
#include "signin/session.h"
#include "ui/profile_boxes.h"
#include "ui/profile_lookup_gate.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
struct member_form;

struct profile_window_setup {
    // Ends the program (the window closed, the connection lost for good). Empty:
    // end_program(code).
    std::function<void(int)> end_program;
};

class profile_entry_window : public QWidget {
    Q_OBJECT
public:
    // Opens at 50,50 and starts init_profile_window. `signed_in` is complete (its own
    // staff table read at the sign-in).
    explicit profile_entry_window(session signed_in, profile_window_setup setup = {}, QWidget* parent = nullptr);

    // Fills the combo boxes from data.ini, read off the GUI thread.
    void init_profile_window();
    // Refills both combo boxes from data.ini (on the GUI thread); after an addition, a text
    // it refused goes back into its box, to be mended.
    void fill_profile_combos(const department_position_addition& addition = {});
    void take_join_date();
    void look_up_member_profile();
    void add_member_department_and_position();
    // Adds what the boxes hold, once a look-up of the number in the YY box that is still on
    // its way ("YY号查询" asked it) has filled them.
    void add_member_record();

    const session& current_session() const { return session_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLineEdit* box(const char* name) const;
    std::string box_text(const char* name) const;
    member_form read_form() const;
    void apply_combo_lists(const department_position_lists& lists);
    void end_program(int code) const;

    session session_;
    profile_window_setup setup_;
    // Counts the fillings of the combo boxes, so that the worker's filling, when it comes
    // after a later one, does not put back an older list.
    int combo_fillings_ = 0;
    QComboBox* departments_ = nullptr;
    QComboBox* positions_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    profile_boxes profile_boxes_;
    profile_lookup_gate<yy_profile> profile_lookup_;
};
