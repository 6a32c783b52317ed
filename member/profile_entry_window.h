#pragma once
// The member client's only working window after sign-in: a YY number's public profile is
// looked up into the left group, the membership data typed into the right one, and
// "添加用户" adds the whole as one row to the signed-in account's personnel table.
// Handlers read the controls and hand the work to workers (member_record.h,
// department_position.h, profile_lookup.h); widgets are touched on the GUI thread only.

#include "own_staff_table.h"

#include "net/profile_lookup.h"
#include "signin/session.h"
#include "ui/profile_boxes.h"
#include "ui/profile_lookup_gate.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
struct department_position_lists;
struct member_form;

struct profile_window_setup {
    // How long an addition waits for the account's personnel table while it is not known.
    std::chrono::milliseconds staff_table_wait{30000};
    // Ends the program (the window closed, the connection lost for good). Empty:
    // end_program(code).
    std::function<void(int)> end_program;
};

class profile_entry_window : public QWidget {
    Q_OBJECT
public:
    // Opens at 50,50 and starts init_profile_window.
    explicit profile_entry_window(session signed_in, profile_window_setup setup = {},
                                  QWidget* parent = nullptr);

    // Fills the combo boxes and reads the account's personnel table, each in a worker.
    void init_profile_window();
    // Refills both combo boxes from data.ini (on the GUI thread).
    void fill_profile_combos();
    void take_join_date();
    void look_up_member_profile();
    void add_member_department_and_position();
    // Adds once the boxes show the profile of the number in the YY box.
    void add_member_record();

    const session& current_session() const { return session_; }
    // The account's personnel table once the worker has read it.
    std::optional<std::string> own_staff_table() const { return own_table_->known(); }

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
    std::shared_ptr<own_staff_table_slot> own_table_ = std::make_shared<own_staff_table_slot>();
    // Counts the fillings of the combo boxes, so that the worker's filling, when it comes
    // after a later one, does not put back an older list.
    int combo_fillings_ = 0;
    QComboBox* departments_ = nullptr;
    QComboBox* positions_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    profile_boxes profile_boxes_;
    profile_lookup_gate<yy_profile> profile_lookup_;
};
