#pragma once
// The main window over the account's own staff table, with helpers that write records
// as the other programs do, drive the lists' menus as a user does (a right click, then an
// item) and record the message and input boxes.

#include "console_fixture.h"
#include "main_window.h"
#include "staff/staff_columns.h"

#include "platform/run_directory.h"
#include "records/staff_tables.h"
#include "ui/input_box.h"
#include "ui/message_box.h"
#include "ui/report_list.h"
#include "workers_settled.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One staff record; values UTF-8.
struct member {
    std::string yy;
    std::string nickname = "昵称";
    std::string status = "离线";
    std::string remark{};
    std::string online_hours = "08:00-12:00";
    std::string joined = "2023年5月6日";
    std::string qq = "10001";
    std::string address = "某地";
};

class staff_window_fixture : public console_fixture {
protected:
    void SetUp() override {
        console_fixture::SetUp();
        db().execute("DROP TABLE IF EXISTS `" + own_table + "`");
        db().execute(create_staff_table_statement(own_table));
        set_run_directory(run_dir.path().toStdString());
        set_message_box_hook([this](const message_request& r) {
            shown.push_back(gbk_to_utf8(r.text) + "|" + gbk_to_utf8(r.title));
            if (on_message)
                on_message();
            return message_answer::ok;
        });
    }

    void TearDown() override {
        window.reset();
        set_message_box_hook({});
        set_input_box_hook({});
        set_run_directory({});
        console_fixture::TearDown();
    }

    void add_member(const member& m) {
        db_connection* c = db().connection();
        db().execute("INSERT INTO `" + own_table + "` VALUES (" + sql_value_utf8(c, m.nickname) + ", '部门', '职位', " +
                     sql_value_utf8(c, m.yy) + ", " + sql_value_utf8(c, m.qq) + ", 'wx', '139', " +
                     sql_value_utf8(c, m.online_hours) + ", " + sql_value_utf8(c, m.joined) + ", '审核', " +
                     sql_value_utf8(c, m.address) + ", " + sql_value_utf8(c, m.remark) + ", " +
                     sql_value_utf8(c, m.status) + ")");
    }

    // A field of every record of a number, in the server's order (UTF-8).
    std::vector<std::string> stored(const std::string& column, const std::string& yy) const {
        return db().column("SELECT `" + column + "` FROM `" + own_table +
                           "` WHERE `YY号`=" + sql_value_utf8(db().connection(), yy));
    }

    main_window& open_window() {
        main_window_setup setup;
        setup.remote_version = "v1.0";
        // The program's end as its main has it: the connection closes once every worker
        // has ended.
        setup.end_program = [this](int code) {
            ended_with = code;
            program.close_once_workers_end();
        };
        setup.nickname_updates = nickname_updates;
        window = std::make_unique<main_window>(
            signed_in_session(connection, {login_column_kind::user, "admin", own_id}), std::move(setup));
        window->show();
        return *window;
    }

    // Closes the window as the program's end does, and opens the connection again for the
    // next window (a restart of the program).
    void restart() {
        window.reset();
        program.close_once_workers_end();
        connection = program.open();
    }

    // Refreshes as the "刷新" button does and waits until the rows are shown.
    void refresh() {
        window->refresh_now();
        wait_for_refreshes();
    }
    // Waits until the window is no longer busy: an action that waited for a look-up (the
    // panel's save, "修改资料") has stored what it stores.
    void wait_until_not_busy() { QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 10000); }
    void wait_for_refreshes() { QTRY_VERIFY_WITH_TIMEOUT(!window->refreshing(), 10000); }
    // Waits until no work but the message poller runs off the GUI thread and the window
    // shows what the works handed back.
    void wait_for_background_work() { EXPECT_TRUE(workers_settled(1)); }

    report_list& list(const char* name) {
        auto* found = window->findChild<report_list*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }
    report_list& staff() { return list("超级列表框1"); }
    report_list& resigned() { return list("超级列表框3"); }

    // One column of every row (UTF-8).
    static std::vector<std::string> column(const report_list& l, staff_column c) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            values.push_back(gbk_to_utf8(l.rows().cell(i, c)));
        return values;
    }
    static int row_of(const report_list& l, const std::string& yy) {
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            if (l.rows().cell(i, yy_column) == yy)
                return static_cast<int>(i);
        return -1;
    }

    // A right click on the row (on empty space below the rows when row < 0): the menu that
    // opened, or none.
    QMenu* right_click(report_list& l, int row) {
        QWidget* area = l.viewport();
        QPoint at(5, area->height() - 5);
        if (row >= 0) {
            const QModelIndex index = l.rows().index(row, 1);
            l.scrollTo(index);
            at = l.visualRect(index).center();
        }
        QTest::mouseClick(area, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
        QApplication::sendEvent(area, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Chooses the item (UTF-8 text) of the menu that a right click on the row opens and,
    // unless told not to, waits until the command it started has ended (the window busy
    // while a command works off the GUI thread).
    void choose(report_list& l, int row, const char* item, bool wait_for_command = true) {
        QMenu* menu = right_click(l, row);
        ASSERT_TRUE(menu) << "no menu opened for " << item;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QString::fromUtf8(item))
                chosen = action;
        ASSERT_TRUE(chosen) << item;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        EXPECT_FALSE(menu->isVisible());
        if (wait_for_command)
            wait_for_command_end();
    }
    // A command keeps the window busy (disabled) until it has ended.
    void wait_for_command_end() { QTRY_VERIFY_WITH_TIMEOUT(window->isEnabled(), 60000); }

    // Ticks the rows of these numbers (ASCII, so GBK and UTF-8 alike).
    void tick(report_list& l, const std::vector<std::string>& numbers) {
        for (const std::string& yy : numbers) {
            const int row = row_of(l, yy);
            ASSERT_GE(row, 0) << yy;
            l.rows().set_ticked(static_cast<std::size_t>(row), true);
        }
    }

    QTemporaryDir run_dir;
    // What the window's nickname updater is given (none: it does not start).
    std::optional<nickname_updater_setup> nickname_updates = nickname_updater_setup{};
    std::unique_ptr<main_window> window;
    std::optional<int> ended_with;   // the code the program was ended with
    std::vector<std::string> shown;  // "text|title" of every message box, UTF-8
    std::function<void()> on_message;
};
