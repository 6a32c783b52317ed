/*
 * Builds the clock-in window by hand at fixed positions and runs each button's action off the GUI
 * thread. The handlers copy the boxes' texts at the press and give start_action a function of the
 * session. start_action's worker gets the shared connection from clockin_connection, posts the
 * start of the clock back to the window, then shows the action's messages in order. The one-second
 * timer only rewrites the clock box and stays stopped until the database has been opened, at
 * startup or by a later action.
 */
#include "clockin_window.h"

#include "db/program_database.h"
#include "platform/background.h"
#include "platform/qt_text.h"
#include "platform/workers.h"
#include "records/schema_check.h"
#include "signin/session.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <mutex>

namespace {

// Qt tries the families in order, so the second one serves where the first is not installed.
QFont label_font() {
    QFont font;
    font.setFamilies({QStringLiteral("微软雅黑"), QStringLiteral("WenQuanYi Micro Hei")});
    return font;
}

QLabel* add_label(QWidget* box, const char* name, const char* text, int x, int y) {
    // Captions are written in UTF-8 and passed through GBK, the encoding that to_qstring is given
    // everywhere in this window, as with the _gbk title.
    auto* label = new QLabel(to_qstring(utf8_to_gbk(text)), box);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(x, y, 127, 32);
    label->setFont(label_font());
    return label;
}

QLineEdit* add_edit(QWidget* box, const char* name, int x, int y) {
    auto* edit = new QLineEdit(box);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(x, y, 248, 40);
    return edit;
}

QPushButton* add_button(QWidget* box, const char* name, const char* text, int x, int y, int width) {
    auto* button = new QPushButton(to_qstring(utf8_to_gbk(text)), box);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(x, y, width, 40);
    return button;
}

}  // namespace

clockin_window::clockin_window(program_database& database, QWidget* parent) : QWidget(parent), database_(database) {
    setObjectName(QStringLiteral("窗口EX1"));
    setWindowTitle(to_qstring("考勤打卡"_gbk));
    setGeometry(50, 50, 437, 314);

    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("分组框EX1"));
    group->setGeometry(9, 40, 415, 256);

    add_label(group, "标签EX1", "YY号：", 8, 8);
    // Kept under its name but hidden: it would cover the caption of the YY number box.
    add_label(group, "标签EX4", "现在时间：", 8, 8)->hide();
    yy_box_ = add_edit(group, "编辑框1", 152, 8);
    add_label(group, "标签EX2", "现在时间：", 8, 61);
    clock_box_ = add_edit(group, "在线时间编辑框3", 152, 56);
    add_label(group, "标签EX3", "消息留言：", 8, 112);
    message_box_ = add_edit(group, "编辑框2", 152, 105);

    auto* check_in_button = add_button(group, "按钮EX1", "打卡上档", 8, 152, 191);
    auto* check_out_button = add_button(group, "按钮EX3", "打卡下档", 207, 152, 200);
    auto* leave_button = add_button(group, "按钮EX4", "请假", 8, 200, 191);
    auto* message_button = add_button(group, "按钮EX5", "消息留言", 207, 200, 200);

    // The timer is only created here; start_clock starts it once a connection exists.
    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("时钟1"));
    connect(clock_, &QTimer::timeout, this, [this] { tick_clockin_clock(); });

    connect(check_in_button, &QPushButton::clicked, this, [this] {
        // Each press starts a separate worker, so a second press does not wait here for the first
        // action to end.
        start_action([yy = from_qstring(yy_box_->text())](const session& s) { return check_in(s.connection, yy); });
    });
    connect(check_out_button, &QPushButton::clicked, this, [this] {
        start_action([yy = from_qstring(yy_box_->text())](const session& s) { return check_out(s.connection, yy); });
    });
    connect(leave_button, &QPushButton::clicked, this, [this] {
        start_action(
            [yy = from_qstring(yy_box_->text())](const session& s) { return ask_for_leave(s.connection, yy); });
    });
    connect(message_button, &QPushButton::clicked, this, [this] {
        start_action([yy = from_qstring(yy_box_->text()), text = from_qstring(message_box_->text())](const session& s) {
            return leave_message(s.connection, yy, text);
        });
    });
}

void clockin_window::init_clockin_window() {
    if (const database_opening opening = open_program_database(database_); opening != database_opening::opened) {
        show_message(database_opening_message(opening));
        return;
    }
    start_clock();
}

// Every successful action posts start_clock, so the guard keeps repeated posts from restarting a
// running timer and adding an extra tick.
void clockin_window::start_clock() {
    if (clock_->isActive())
        return;
    // The first tick runs at once, so the box shows the time without waiting a second.
    tick_clockin_clock();
    clock_->start(1000);
}

void clockin_window::tick_clockin_clock() {
    clock_box_->setText(to_qstring(message_time_text()));
}

void clockin_window::start_action(std::function<clockin_messages(const session&)> action) {
    const QPointer<clockin_window> window(this);
    // The QPointer becomes null if the window is destroyed while the worker still runs, as the
    // worker may outlive the window.
    start_worker([window, &database = database_, action = std::move(action)] {
        std::string failure;
        db_connection* connection = clockin_connection(database, failure);
        if (!connection) {
            show_message(failure);
            return;
        }
        // A kiosk that started without the database gets its clock once it is back.
        post_to_gui(window, [window] { window->start_clock(); });
        // Messages are shown one at a time from this worker, in the order the action returned
        // them.
        for (const std::string& message : action(session{connection, {}, {}}))
            show_message(message);
    });
}

db_connection* clockin_connection(program_database& database, std::string& failure) {
    // One try at a time: two presses must not open two connections.
    static std::mutex opening;
    std::lock_guard lock(opening);
    // The check runs under the mutex: when two presses arrive while the database is down, the
    // second waits for the first to open it and then returns here with that connection.
    if (db_connection* open = database.connection())
        return open;
    const database_opening opened = open_program_database(database);
    // failure is filled on every path, but callers read it only when the result is null.
    failure = database_opening_message(opened);
    return opened == database_opening::opened ? database.connection() : nullptr;
}
