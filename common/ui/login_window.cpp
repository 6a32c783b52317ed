/*
 * Builds the sign-in window from tables of controls placed at fixed coordinates and found again by
 * objectName, then wires its buttons to handlers. Each handler reads the boxes on the GUI thread,
 * copies the texts and the database connection into work run by start_busy_work, and shows the
 * outcome when it returns. init_login_window must run after construction: it fills in the
 * remembered sign-in and opens the database before the version check. A successful sign-in passes
 * through the secret store before signed_in is emitted and after_sign_in runs.
 */
#include "ui/login_window.h"

#include "db/program_database.h"
#include "net/profile_lookup.h"
#include "platform/program_exit.h"
#include "platform/qt_text.h"
#include "records/schema_check.h"
#include "signin/password_change.h"
#include "signin/registration.h"
#include "signin/remembered_sign_in.h"
#include "signin/sign_in.h"
#include "text/encoding.h"
#include "ui/busy_work.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <initializer_list>
#include <utility>

namespace {

enum class control_kind { label, edit, password_edit, check, button };

// One row of a page's table: objectName, widget kind, geometry relative to the page, and the
// initial text or caption.
struct control {
    const char* name;  // objectName
    control_kind kind;
    int x, y, width, height;
    const char* text;  // UTF-8
};

// The tables' names and captions are UTF-8 literals; the programs' GBK texts go through to_qstring
// instead.
QString text_of(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The switch covers every kind, so widget is set before its name and geometry are given; the
// parent owns the new widget.
QWidget* make_control(const control& wanted, QWidget* parent) {
    QWidget* widget = nullptr;
    switch (wanted.kind) {
    case control_kind::label:
        widget = new QLabel(text_of(wanted.text), parent);
        break;
    case control_kind::edit:
    case control_kind::password_edit: {
        auto* edit = new QLineEdit(text_of(wanted.text), parent);
        if (wanted.kind == control_kind::password_edit)
            edit->setEchoMode(QLineEdit::Password);
        widget = edit;
        break;
    }
    case control_kind::check:
        widget = new QCheckBox(text_of(wanted.text), parent);
        break;
    case control_kind::button:
        widget = new QPushButton(text_of(wanted.text), parent);
        break;
    }
    widget->setObjectName(text_of(wanted.name));
    widget->setGeometry(wanted.x, wanted.y, wanted.width, wanted.height);
    return widget;
}

// The page has no layout, so each control keeps its table geometry; addTab hands the page to the
// tab widget.
void make_page(QTabWidget* tabs, const char* title, std::initializer_list<control> controls) {
    auto* page = new QWidget;
    for (const control& wanted : controls)
        make_control(wanted, page);
    tabs->addTab(page, text_of(title));
}

using kind = control_kind;

}  // namespace

// Only the nickname look-up is set; position, size and the other hooks keep the struct's defaults,
// so quitting calls end_program(0).
login_window_setup console_login_window_setup() {
    login_window_setup setup;
    setup.look_up_nickname = [](const std::string& yy) { return look_up_nickname(yy); };
    return setup;
}

// name_lookup_ is declared after setup_, so setup_ has already been moved in when its
// look_up_nickname is copied into the gate.
login_window::login_window(program_database& database, login_window_setup setup, QWidget* parent)
    : QWidget(parent), database_(database), setup_(std::move(setup)),
      name_lookup_(
          {.window = this,
           .number_in_box = [this] { return box_text("编辑框10"); },
           .look_up = setup_.look_up_nickname,
           .show = [this](const std::string&, const std::string& name) { box("编辑框9")->setText(to_qstring(name)); },
           .unreachable = "查询失败"_gbk,
           // The empty number's box says "自动获取": nothing to look up.
           .shown_at_start = std::string()}) {
    setObjectName("login_window");
    // A fixed size keeps the absolute control coordinates of the tables valid.
    setFixedSize(setup_.size);
    move(setup_.position);
    build_page_buttons();
    build_pages();
}

void login_window::build_page_buttons() {
    auto* group = new QGroupBox(this);
    group->setObjectName(text_of("分组框EX1"));
    group->setGeometry(32, 72, 384, 64);
    const char* names[] = {"超级按钮EX1", "超级按钮EX2", "超级按钮EX3"};
    const char* captions[] = {"登录", "改密", "注册"};
    for (int page = 1; page <= 3; ++page) {
        auto* button = new QPushButton(text_of(captions[page - 1]), group);
        button->setObjectName(text_of(names[page - 1]));
        // Page 1's button sits at x 39, page 2's at 139 and page 3's at 239, each 100 wide; names
        // and captions pair up by index.
        button->setGeometry(39 + 100 * (page - 1), 8, 100, 50);
        // The page number is captured by value, so each button switches to its own page.
        connect(button, &QPushButton::clicked, this, [this, page] { switch_login_page(page); });
    }
}

void login_window::build_pages() {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(text_of("选择夹1"));
    pages_->setGeometry(38, 120, 426, 344);

    make_page(pages_, "登录",
              {
                  {"标签EX1", kind::label, 25, 75, 105, 28, "用户名/YY号："},
                  {"编辑框1", kind::edit, 147, 72, 215, 32, ""},
                  {"标签EX2", kind::label, 24, 116, 66, 28, "密码"},
                  {"编辑框2", kind::password_edit, 147, 112, 215, 32, ""},
                  {"选择框1", kind::check, 272, 155, 88, 32, "记住密码"},
                  {"登录", kind::button, 8, 192, 154, 36, "登录"},
                  {"退出", kind::button, 193, 192, 168, 36, "退出"},
              });
    make_page(pages_, "修改密码",
              {
                  {"标签EX3", kind::label, 26, 48, 96, 40, "用户名："},
                  {"编辑框4", kind::edit, 128, 50, 248, 40, ""},
                  {"标签EX4", kind::label, 26, 96, 96, 40, "旧密码："},
                  {"编辑框3", kind::password_edit, 128, 97, 248, 40, ""},
                  {"标签EX5", kind::label, 26, 144, 96, 40, "新密码："},
                  {"编辑框5", kind::password_edit, 128, 144, 248, 40, ""},
                  {"按钮4", kind::button, 24, 192, 168, 40, "修改"},
                  {"按钮EX3", kind::button, 200, 192, 178, 40, "退出"},
              });
    make_page(pages_, "注册",
              {
                  {"标签EX6", kind::label, 10, 24, 120, 32, "用户名"},
                  {"编辑框6", kind::edit, 136, 24, 226, 32, ""},
                  {"标签EX7", kind::label, 10, 60, 120, 32, "密码"},
                  {"编辑框7", kind::password_edit, 136, 60, 226, 32, ""},
                  {"标签EX8", kind::label, 10, 96, 120, 32, "确认密码"},
                  {"编辑框8", kind::password_edit, 136, 95, 226, 32, ""},
                  {"标签EX10", kind::label, 10, 131, 120, 32, "YY号"},
                  {"编辑框10", kind::edit, 136, 131, 226, 32, ""},
                  {"标签EX9", kind::label, 10, 168, 120, 32, "YY昵称"},
                  {"编辑框9", kind::edit, 136, 168, 226, 32, "自动获取"},
                  {"标签EX11", kind::label, 10, 202, 120, 32, "频道ID"},
                  {"编辑框11", kind::edit, 136, 204, 226, 32, ""},
                  {"按钮5", kind::button, 8, 248, 170, 40, "用户注册"},
                  {"按钮6", kind::button, 192, 248, 170, 40, "退出"},
              });
    pages_->setCurrentIndex(0);
    // The page buttons above switch the pages; the tabs' own headers would sit under them.
    pages_->tabBar()->hide();
    // The group was created before the tab widget and overlaps it from y 120 to 136, so it is
    // raised to stay on top.
    findChild<QGroupBox*>(text_of("分组框EX1"))->raise();

    // The check box is kept because finish_sign_in reads it after each successful sign-in.
    remember_ = findChild<QCheckBox*>(text_of("选择框1"));
    // Connects the button with that objectName to a member handler; the three quit buttons share
    // quit_program.
    auto on_click = [this](const char* name, void (login_window::*handler)()) {
        connect(findChild<QPushButton*>(text_of(name)), &QPushButton::clicked, this, handler);
    };
    on_click("登录", &login_window::log_in);
    on_click("退出", &login_window::quit_program);
    on_click("按钮4", &login_window::change_password);
    on_click("按钮EX3", &login_window::quit_program);
    on_click("按钮5", &login_window::register_account);
    on_click("按钮6", &login_window::quit_program);
    // The name is looked up once the YY number has been entered.
    connect(box("编辑框10"), &QLineEdit::editingFinished, this, &login_window::fill_name_from_yy);
}

// Looks the box up by objectName across all pages on each call, rather than keeping pointers.
QLineEdit* login_window::box(const char* name) const {
    return findChild<QLineEdit*>(text_of(name));
}

std::string login_window::box_text(const char* name) const {
    return from_qstring(box(name)->text());
}

bool login_window::init_login_window() {
    // The secret store answers through the event loop: the window takes no sign-in before
    // the password box holds what it remembers.
    const remembered_sign_in remembered =
        load_remembered_sign_in(this, [this, busy = hold_busy(this)](const std::string& password) mutable {
            box("编辑框2")->setText(to_qstring(password));
            busy.reset();
        });
    // The name and the remember flag are set at once from the returned value; only the password
    // comes later.
    box("编辑框1")->setText(to_qstring(remembered.name));
    remember_->setChecked(remembered.remember);

    // A database that still needs its upgrade would refuse every sign-in: it says so instead.
    if (const database_opening opening = open_program_database(database_); opening != database_opening::opened) {
        show_message(database_opening_message(opening), {}, message_buttons::ok, this);
        quit_program();
        return false;
    }
    // The version check runs here; it ends the program or opens the update window itself.
    return !setup_.check_version || setup_.check_version(*this);
}

void login_window::switch_login_page(int page) {
    // Pages outside 1 to count() are ignored; page 2 selects tab index 1.
    if (page >= 1 && page <= pages_->count())
        pages_->setCurrentIndex(page - 1);
}

void login_window::quit_program() {
    if (setup_.end_program)
        setup_.end_program();
    else
        end_program(0);
}

void login_window::log_in() {
    // The texts are read here on the GUI thread and copied into the work, which runs off it.
    const std::string name = box_text("编辑框1");
    const std::string password = box_text("编辑框2");
    // The sign-in hands over a complete session: the account's own table is read with the
    // account, before any window or worker receives it.
    start_busy_work(
        this, [connection = database_.connection(), name, password] { return sign_in(connection, name, password); },
        [this, name, password](const sign_in_result& result) {
            // Any other outcome shows its message and leaves the boxes as they are for another
            // try.
            if (result.outcome != sign_in_outcome::signed_in) {
                show_message(sign_in_message(result.outcome), {}, message_buttons::ok, this);
                return;
            }
            finish_sign_in(result.signed_in, name, password);
        });
}

void login_window::finish_sign_in(const session& whole, const std::string& name, const std::string& password) {
    // The secret store answers through the event loop; the window stays busy until it has,
    // and the program's next window opens only then.
    remember_sign_in(remember_->isChecked(), name, password, this, [this, whole, busy = hold_busy(this)](bool) mutable {
        // The hold is dropped before emitting, so the window is enabled again when slots and
        // after_sign_in run; after_sign_in may destroy the window, so nothing follows it.
        busy.reset();
        emit signed_in(whole);
        if (setup_.after_sign_in)
            setup_.after_sign_in(*this, whole);
    });
}

void login_window::change_password() {
    // Box 4 holds the name, box 3 the old password and box 5 the new one, matching the page's
    // labels.
    const std::string name = box_text("编辑框4");
    const std::string old_password = box_text("编辑框3");
    const std::string new_password = box_text("编辑框5");
    start_busy_work(
        this,
        [connection = database_.connection(), name, old_password, new_password] {
            return change_account_password(connection, name, old_password, new_password);
        },
        [this](password_change_outcome outcome) {
            // Every outcome, success included, is shown as a message, and the boxes keep their
            // texts.
            show_message(password_change_message(outcome), {}, message_buttons::ok, this);
        });
}

void login_window::register_account() {
    // A look-up of the number in the YY box still on its way is waited for; otherwise the
    // name box is stored as it stands, typed by hand or not.
    name_lookup_.after_pending_look_up([this] {
        // The form is read only inside the callback, so a nickname still on its way is already in
        // box 9.
        registration_form form;
        form.user = box_text("编辑框6");
        form.password = box_text("编辑框7");
        form.password_again = box_text("编辑框8");
        // Box 10 holds the YY number and box 9 the nickname, as in the page table.
        form.yy = box_text("编辑框10");
        form.name = box_text("编辑框9");
        form.channel = box_text("编辑框11");
        start_busy_work(
            this, [connection = database_.connection(), form] { return register_new_account(connection, form); },
            [this](registration_outcome outcome) {
                show_message(registration_message(outcome), {}, message_buttons::ok, this);
            });
    });
}

void login_window::fill_name_from_yy() {
    // The service may take its time: the window goes on meanwhile.
    name_lookup_.look_up(box_text("编辑框10"));
}
