#pragma once
// A fresh database with staff tables and members, a pinned clock, and readers for the
// rows that the clock-in actions write. Expected values are UTF-8 (as the server holds
// them); the actions' messages are GBK.

#include "db/connection.h"
#include "db/sql_quote.h"
#include "records/staff_tables.h"
#include "test_database.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using text_row = std::vector<std::string>;

// 5 March 2024, a day whose month and day have one digit: the duty date has two forms.
inline QDateTime short_date_morning() {
    return QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7));
}
inline QDateTime short_date_evening() {
    return QDateTime(QDate(2024, 3, 5), QTime(17, 30, 0));
}
// 13 November 2024: both forms are the same text.
inline QDateTime long_date_evening() {
    return QDateTime(QDate(2024, 11, 13), QTime(21, 5, 7));
}

inline void pin_clock(const QDateTime& moment) {
    set_clock([moment] { return moment; });
}

struct staff_member {
    std::string yy;
    std::string status = "离线";
    std::string nickname = "小明";
    std::string department = "技术部";
    std::string position = "主持";
    std::string online_hours = "08:00-12:00";
    std::string remark = "备注一";
};

class clockin_database : public ::testing::Test {
public:
    void SetUp() override {
        pin_clock(short_date_morning());
        set_24_hour_clock_override(true);
    }
    void TearDown() override {
        set_clock({});
        set_24_hour_clock_override(std::nullopt);
    }

    db_connection* c() const { return db.connection(); }

    // A staff table as registration creates it.
    void add_staff_table(const std::string& name) const {
        std::string statement = create_staff_table_statement(name);
        ASSERT_FALSE(statement.empty()) << name;
        db.execute(statement);
    }

    // A member row; the table name is UTF-8 and may be any name.
    void add_member(const std::string& table, const staff_member& m) const {
        const std::string values[] = {m.nickname,     m.department,   m.position, m.yy,     "qq",     "wx",    "139",
                                      m.online_hours, "2024年1月1日", "审核甲",   "地址甲", m.remark, m.status};
        std::string statement = "INSERT INTO " + sql_identifier(utf8_to_gbk(table)) + " VALUES (";
        for (std::size_t i = 0; i < std::size(values); ++i)
            statement += (i ? ", " : "") + sql_value_utf8(c(), values[i]);
        db.execute(statement + ")");
    }

    std::vector<text_row> rows(const std::string& statement) const {
        std::vector<text_row> found;
        result_ptr result = db_query(c(), statement);
        EXPECT_TRUE(result) << statement;
        for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
            text_row row(result->columns.size());
            for (std::size_t column = 0; column < row.size(); ++column)
                db_read_field_at(result, column, row[column]);
            found.push_back(row);
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Every attendance row, all 14 columns in table order, sorted.
    std::vector<text_row> attendance() const {
        return rows("SELECT `昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, `值班时间`, `备注`, "
                    "`消息留言`, `状态`, `上档时间`, `下档时间`, `所属用户表` FROM kaoqinbiao");
    }
    std::vector<text_row> messages_rows() const {
        return rows("SELECT `YY`, `shijian`, `xiaoxi`, `shifoubobao`, `banquan` FROM liuyan");
    }
    std::string status_of(const std::string& table, const std::string& yy) const {
        return db.scalar("SELECT `状态` FROM " + sql_identifier(utf8_to_gbk(table)) +
                         " WHERE `YY号`=" + sql_value_utf8(c(), yy));
    }
    // An attendance row as the console writes it (today's date without leading zeros).
    void add_console_row(const std::string& yy, const std::string& date, const std::string& mark,
                         const std::string& owner, const std::string& duty_time = "08:00-12:00") const {
        db.execute("INSERT INTO kaoqinbiao (`昵称`, `部门`, `职位`, `YY号`, `在线时间`, `是否出勤`, `值班日期`, "
                   "`值班时间`, `备注`, `消息留言`, `状态`, `上档时间`, `下档时间`, `所属用户表`) "
                   "VALUES ('待获取', '技术部', '主持', " +
                   sql_value_utf8(c(), yy) + ", '08:00-12:00', " + sql_value_utf8(c(), mark) + ", " +
                   sql_value_utf8(c(), date) + ", " + sql_value_utf8(c(), duty_time) + ", '', ' ', '离线', " +
                   sql_value_utf8(c(), date) + ", " + sql_value_utf8(c(), date) + ", " + sql_value_utf8(c(), owner) +
                   ")");
    }

    test_database db;
};

// Messages as GBK, from UTF-8 literals.
inline std::vector<std::string> gbk_texts(const std::vector<const char*>& texts) {
    std::vector<std::string> converted;
    for (const char* text : texts)
        converted.push_back(utf8_to_gbk(text));
    return converted;
}
inline std::vector<std::string> gbk_texts(std::initializer_list<const char*> texts) {
    return gbk_texts(std::vector<const char*>(texts));
}

// Two accounts' staff tables, "aaaaaaaaaa" and "bbbbbbbbbb", in which the actions
// look the member up.
class two_accounts_database : public clockin_database {
public:
    void SetUp() override {
        clockin_database::SetUp();
        add_staff_table("aaaaaaaaaa");
        add_staff_table("bbbbbbbbbb");
    }
    void empty_tables() const {
        for (const char* table : {"kaoqinbiao", "aaaaaaaaaa", "bbbbbbbbbb"})
            db.execute(std::string("DELETE FROM ") + table);
    }
    // The statuses of both tables' members.
    std::vector<text_row> statuses() const {
        return rows("SELECT `状态` FROM aaaaaaaaaa UNION ALL SELECT `状态` FROM bbbbbbbbbb");
    }
};

// An action refused for member "1001": what the case puts into the emptied tables, and
// the messages the action must give.
template <class Fixture>
struct refusal_case {
    const char* name;
    std::function<void(Fixture&)> arrange;
    std::vector<const char*> messages;
};

// What a refusal must leave as it was besides the attendance rows.
enum class also_unchanged { nothing, statuses };

// Runs every case on emptied tables: arranges it, runs `act` for "1001" (UTF-8) and
// expects the case's messages, with the attendance rows (and the statuses, when asked)
// as they were before the action.
template <class Fixture>
void expect_refusals(std::type_identity_t<Fixture>& fixture, const std::vector<refusal_case<Fixture>>& cases,
                     const std::function<std::vector<std::string>(const std::string& yy)>& act, also_unchanged also) {
    for (const refusal_case<Fixture>& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        fixture.empty_tables();
        test_case.arrange(fixture);
        const auto before = fixture.attendance();
        const auto statuses = fixture.statuses();
        EXPECT_EQ(act("1001"), gbk_texts(test_case.messages));
        EXPECT_EQ(fixture.attendance(), before);
        if (also == also_unchanged::statuses) {
            EXPECT_EQ(fixture.statuses(), statuses);
        }
    }
}
