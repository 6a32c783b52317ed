#pragma once
// The main window over the account's attendance rows, with helpers that write rows as the
// clock-in client and the console do, read them back and reach the attendance list and
// its panels as a user does.

#include "staff_window_fixture.h"

#include "attendance/attendance_columns.h"

#include <QGroupBox>

#include <string>
#include <vector>

// One attendance row; values UTF-8. An empty owner is the signed-in account's table.
struct attendance_record {
    std::string yy;
    std::string duty_date = "2024年2月3日";
    std::string present = "√";
    std::string duty_time = "09:00-18:00";
    std::string owner{};
    std::string nickname = "小明";
    std::string remark = "备注";
    std::string status = "离线";
    std::string message = " ";
};

class attendance_window_fixture : public staff_window_fixture {
protected:
    // The window, on the attendance page (as the link "考勤表" shows it).
    main_window& open_window() {
        staff_window_fixture::open_window();
        QWidget* link = window->findChild<QWidget*>("B");
        EXPECT_TRUE(link);
        QTest::mouseClick(link, Qt::LeftButton);
        EXPECT_TRUE(attendance().isVisible());
        return *window;
    }

    void add_row(const attendance_record& r) {
        db_connection* c = db().connection();
        const std::string values[] = {r.nickname,    "技术部",
                                      "主持",        r.yy,
                                      "08:00-12:00", r.present,
                                      r.duty_date,   r.duty_time,
                                      r.remark,      r.message,
                                      r.status,      "2024/02/03",
                                      " ",           r.owner.empty() ? own_table : r.owner};
        std::string statement = "INSERT INTO kaoqinbiao (" + stored_columns + ") VALUES (";
        for (std::size_t i = 0; i < std::size(values); ++i)
            statement += (i ? ", " : "") + sql_value_utf8(c, values[i]);
        db().execute(statement + ")");
    }

    // The 14 columns of the rows that a condition selects, in the order they were added.
    std::vector<std::vector<std::string>> stored_rows(const std::string& condition = "1") const {
        std::vector<std::vector<std::string>> rows;
        result_ptr result = db_query(db().connection(), "SELECT " + stored_columns + " FROM kaoqinbiao WHERE " +
                                                            condition + " ORDER BY id");
        EXPECT_TRUE(result) << condition;
        for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
            std::vector<std::string> row(14);
            for (std::size_t column = 0; column < row.size(); ++column)
                db_read_field_at(result, column, row[column]);
            rows.push_back(row);
        }
        return rows;
    }
    // One column of the rows of a member (UTF-8), in the order they were added.
    std::vector<std::string> stored_of(const std::string& column, const std::string& yy) const {
        return db().column("SELECT `" + column +
                           "` FROM kaoqinbiao WHERE `YY号`=" + sql_value_utf8(db().connection(), yy) + " ORDER BY id");
    }

    report_list& attendance() { return list("超级列表框2"); }

    // One column of every shown row (UTF-8).
    static std::vector<std::string> shown_column(const report_list& l, attendance_column c) {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            values.push_back(gbk_to_utf8(l.rows().cell(i, c)));
        return values;
    }
    static std::vector<std::string> shown_row(const report_list& l, std::size_t row) {
        std::vector<std::string> cells;
        for (const std::string& cell : l.rows().row(row))
            cells.push_back(gbk_to_utf8(cell));
        return cells;
    }
    // The row of a member's duty date, -1 when none shows.
    static int row_of_day(const report_list& l, const std::string& yy, const std::string& duty_date_utf8) {
        for (std::size_t i = 0; i < l.rows().row_count(); ++i)
            if (l.rows().cell(i, attendance_yy_column) == yy &&
                gbk_to_utf8(l.rows().cell(i, attendance_duty_date_column)) == duty_date_utf8)
                return static_cast<int>(i);
        return -1;
    }

    QGroupBox& add_panel() { return panel("分组框1"); }
    QGroupBox& modify_panel() { return panel("分组框5"); }
    QGroupBox& panel(const char* name) {
        auto* found = window->findChild<QGroupBox*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }
    template <typename T>
    T& control(const char* name) {
        auto* found = window->findChild<T*>(QString::fromUtf8(name));
        EXPECT_TRUE(found) << name;
        return *found;
    }

    // Refuses every change of the given kind ("INSERT", "UPDATE", "DELETE") on kaoqinbiao.
    void refuse(const std::string& kind) {
        db().execute("CREATE TRIGGER refuse_" + kind + " BEFORE " + kind +
                     " ON kaoqinbiao FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
    }
    void TearDown() override {
        for (const char* kind : {"INSERT", "UPDATE", "DELETE"})
            db().execute(std::string("DROP TRIGGER IF EXISTS refuse_") + kind);
        staff_window_fixture::TearDown();
    }

    inline static const std::string stored_columns =
        "`昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, `值班时间`, `备注`, `消息留言`, `状态`, "
        "`上档时间`, `下档时间`, `所属用户表`";
};
