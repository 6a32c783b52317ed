/*
 * Wires the profile window together. The constructor builds the controls, finds the key widgets by
 * object name, connects the buttons and the calendar, and then starts loading the combo lists. The
 * lists come from the settings file, either on a background worker (init_profile_window) or
 * directly on the GUI thread after an addition; combo_fillings_ makes a late background result
 * give way to a newer filling. An addition waits for any pending look-up, reads the form on the
 * GUI thread and hands the database write to a worker.
 */
#include "profile_entry_window.h"

#include "member_record.h"
#include "profile_entry_layout.h"

#include "net/profile_lookup.h"
#include "platform/background.h"
#include "platform/program_exit.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "settings/department_position.h"
#include "settings/settings_file.h"
#include "text/date_time_text.h"
#include "ui/department_position_combos.h"
#include "ui/message_box.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

// The look-up lambdas read box text and profile_boxes_ only when they are called, so they see the
// widgets that the body assigns below.
profile_entry_window::profile_entry_window(session signed_in, profile_window_setup setup, QWidget* parent)
    : QWidget(parent), session_(std::move(signed_in)), setup_(std::move(setup)),
      profile_lookup_(
          {.window = this,
           .number_in_box = [this] { return box_text("YY号编辑框"); },
           .look_up = [](const std::string& yy) { return look_up_profile(yy); },
           .show = [this](const std::string&, const yy_profile& profile) { show_profile(profile_boxes_, profile); }}) {
    setObjectName("profile_entry_window");
    setFixedSize(900, 338);
    move(50, 50);
    // The controls must exist before the findChild lookups that follow; otherwise each lookup
    // returns null.
    build_profile_entry_controls(this);

    departments_ = findChild<QComboBox*>(QString::fromUtf8("组合框1"));
    positions_ = findChild<QComboBox*>(QString::fromUtf8("组合框2"));
    calendar_ = findChild<QCalendarWidget*>(QString::fromUtf8("月历框EX1"));
    profile_boxes_ = {box("昵称编辑框"), box("签名编辑框"), box("个人说明编辑框"),
                      box("性别编辑框"), box("生日编辑框"), box("年龄编辑框"),
                      box("市编辑框"),   box("省编辑框"),   findChild<QLabel*>(QString::fromUtf8("图片框1"))};
    // The calendar opens on today, which an addition stores when no date is chosen.
    calendar_->setSelectedDate(current_date_time().date());

    // Connects a named button's click to a member handler of this window.
    auto on_click = [this](const char* name, void (profile_entry_window::*handler)()) {
        connect(findChild<QPushButton*>(QString::fromUtf8(name)), &QPushButton::clicked, this, handler);
    };
    on_click("查询按钮", &profile_entry_window::look_up_member_profile);
    on_click("部门按钮", &profile_entry_window::add_member_department_and_position);
    on_click("添加按钮", &profile_entry_window::add_member_record);
    // Choosing a date by mouse or keyboard both count.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &profile_entry_window::take_join_date);

    // Starts last, once every widget the callback touches has been found.
    init_profile_window();
}

void profile_entry_window::init_profile_window() {
    // For example, init takes filling 1; if the user adds a department before the worker replies,
    // fill_profile_combos raises the count to 2, so the late callback sees 2 != 1 and drops its
    // older lists.
    const int filling = ++combo_fillings_;
    run_in_background(
        this, [path = settings_file_path()] { return read_department_position_lists(path); },
        [this, filling](const department_position_lists& lists) {
            if (combo_fillings_ == filling)
                apply_combo_lists(lists);
        });
}

void profile_entry_window::fill_profile_combos(const department_position_addition& addition) {
    // The count is raised only to invalidate a background filling that is still pending.
    ++combo_fillings_;
    // The file is read here, on the GUI thread, so the lists shown reflect the addition just
    // written.
    show_department_position_lists_after_addition(departments_, positions_,
                                                  read_department_position_lists(settings_file_path()), addition);
}

void profile_entry_window::apply_combo_lists(const department_position_lists& lists) {
    show_department_position_lists(departments_, positions_, lists);
}

void profile_entry_window::take_join_date() {
    // Mirrors the chosen calendar date into the join-date box as duty_date_text formats it.
    box("入会时间编辑框")->setText(to_qstring(duty_date_text(calendar_->selectedDate())));
}

void profile_entry_window::look_up_member_profile() {
    // The number as typed; an empty box asks the service for an empty name. The window
    // goes on meanwhile.
    profile_lookup_.look_up(box_text("YY号编辑框"));
}

void profile_entry_window::add_member_department_and_position() {
    const department_position_addition addition = add_to_department_position_lists(
        settings_file_path(), from_qstring(departments_->currentText()), from_qstring(positions_->currentText()));
    // The boxes are refilled before the messages are shown, so each message box appears over the
    // updated lists.
    fill_profile_combos(addition);
    for (const std::string& message : department_position_addition_messages(addition))
        show_message(message, {}, message_buttons::ok, this);
}

void profile_entry_window::add_member_record() {
    // The form is read inside this callback, so it includes the profile fields that a pending
    // look-up fills.
    profile_lookup_.after_pending_look_up([this] {
        // The worker says the outcome itself: its box blocks only it, never the window.
        start_worker([signed_in = session_, form = read_form(), window = QPointer<profile_entry_window>(this)] {
            const member_addition outcome = ::add_member_record(signed_in, form);
            show_message(member_addition_message(outcome));
            // Without a connection the program cannot go on.
            if (outcome == member_addition::no_connection)
                post_to_gui(window, [window] { window->end_program(1); });
        });
    });
}

member_form profile_entry_window::read_form() const {
    member_form form;
    form.nickname = box_text("昵称编辑框");
    form.department = from_qstring(departments_->currentText());
    form.position = from_qstring(positions_->currentText());
    form.yy = box_text("YY号编辑框");
    form.qq = box_text("QQ号编辑框1");
    form.wechat = box_text("微信号编辑框");
    form.phone = box_text("手机号编辑框");
    form.online_from = box_text("在线时间编辑框1");
    form.online_to = box_text("在线时间编辑框2");
    form.reviewer = box_text("审核人编辑框");
    form.address = box_text("地址");
    form.remark = box_text("备注编辑框1");
    // The calendar's date, not the date box, which anyone can type into.
    form.join_date = calendar_->selectedDate();
    return form;
}

QLineEdit* profile_entry_window::box(const char* name) const {
    return findChild<QLineEdit*>(QString::fromUtf8(name));
}

std::string profile_entry_window::box_text(const char* name) const {
    // The name must match a QLineEdit object name in the layout.
    return from_qstring(box(name)->text());
}

void profile_entry_window::closeEvent(QCloseEvent* event) {
    // The base handler runs first, and then the whole program ends with code 0.
    QWidget::closeEvent(event);
    // The account stays "在线": the member client never signs it out.
    end_program(0);
}

void profile_entry_window::end_program(int code) const {
    // A setup function, when given, replaces the program-wide end_program.
    if (setup_.end_program)
        setup_.end_program(code);
    else
        ::end_program(code);
}
