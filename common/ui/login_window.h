#pragma once
// The sign-in window, the first window of the console and of the member client: sign-in,
// password change and registration on three pages. Its handlers read the boxes, call the
// plain functions of sign_in.h, password_change.h and registration.h and show the outcome.
//
// The programs differ in the window's size and in what follows a sign-in; both are given
// in login_window_setup. The program's main owns the connection (program_database); the
// window opens it at the start.
//
// Each action returns at once: its work runs off the GUI thread while the window is busy
// (disabled, a wait cursor, still painting), and its outcome is shown when it is back.

#include "signin/session.h"
#include "ui/profile_lookup_gate.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class login_window;
class program_database;

struct login_window_setup {
    QPoint position{50, 50};
    QSize size{454, 450};
    // Runs after a successful sign-in, after signed_in() was emitted (the member client
    // opens its profile window and destroys this one; use deleteLater for that). The
    // session is complete: the account's own staff table has been read.
    std::function<void(login_window&, const session&)> after_sign_in;
    // The version check that follows the connection at start. False: the sign-in window is
    // not to be shown (the check has ended the program or opened the update window).
    // Empty: no check.
    std::function<bool(login_window&)> check_version;
    // The YY nickname for the registration page's name box (GBK in, GBK out). Empty: the
    // box keeps its text.
    std::function<std::string(const std::string& yy)> look_up_nickname;
    // Ends the program (the quit buttons, a failed start). Empty: end_program(0).
    std::function<void()> end_program;
};

// The console's window: 454 x 450 at 50,50.
login_window_setup console_login_window_setup();

class login_window : public QWidget {
    Q_OBJECT
public:
    // `database` (the program's, owned by its main) outlives the window.
    explicit login_window(program_database& database, login_window_setup setup = console_login_window_setup(),
                          QWidget* parent = nullptr);

    // Start-up: the sign-in boxes from the remembered sign-in, then the database
    // connection (opened into the program's database) and the version check. On a failed
    // connection it shows "数据库连接失败！" and ends the program; a database that needs its
    // upgrade is told the same way ("数据库需要升级"). False when the window is not to be
    // shown (that, or the version check said so); the caller then returns to its event
    // loop or out of main without showing it. The window stays busy until the secret store
    // has given the remembered password.
    bool init_login_window();

    // Shows page 1 "登录", 2 "修改密码" or 3 "注册".
    void switch_login_page(int page);
    void quit_program();
    void log_in();
    void change_password();
    // Registers what the boxes hold, once a look-up of the number in the YY box that is
    // still on its way has filled the name box.
    void register_account();
    void fill_name_from_yy();

    // The program's database, whose connection the actions use.
    program_database& database() const { return database_; }

signals:
    // A sign-in succeeded: the program's session, complete.
    void signed_in(const session& signed_in);

private:
    QLineEdit* box(const char* name) const;
    std::string box_text(const char* name) const;
    void build_page_buttons();
    void build_pages();
    void finish_sign_in(const session& whole, const std::string& name, const std::string& password);

    program_database& database_;
    login_window_setup setup_;
    QTabWidget* pages_ = nullptr;
    QCheckBox* remember_ = nullptr;
    // The nickname look-up of the registration page's YY box, for its name box.
    profile_lookup_gate<std::string> name_lookup_;
};
