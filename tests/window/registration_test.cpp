// Registering an account: the account row, its staff table, and the refusals.

#include "signin_fixture.h"

#include "log_capture.h"
#include "upgrade_script.h"

#include "db/sql_quote.h"
#include "records/staff_tables.h"
#include "signin/password_hash.h"
#include "signin/registration.h"
#include "signin/signed_in_account.h"
#include "text/encoding.h"

#include <QLineEdit>
#include <QTest>

#include <deque>
#include <functional>

namespace {

class registration_test : public signin_fixture {
protected:
    void SetUp() override {
        signin_fixture::SetUp();
        add_account({"alice", "secret1", "10001", ""});
        window_ = open_window();
        click(*window_, "超级按钮EX3");
    }

    // A registration page that has looked nothing up yet.
    void reopen() {
        window_ = open_window();
        click(*window_, "超级按钮EX3");
    }

    // Fills the registration page (GBK texts) as a user does: the YY number is entered and
    // looked up (no service answers here: the name box says "查询失败"), a name typed over
    // it unless the form keeps "自动获取", then "用户注册" is pressed and its answer waited for.
    void register_through_window(const registration_form& form) {
        type_into(*window_, "编辑框6", form.user);
        type_into(*window_, "编辑框7", form.password);
        type_into(*window_, "编辑框8", form.password_again);
        type_into(*window_, "编辑框10", form.yy);
        QTest::keyClick(window_->findChild<QLineEdit*>(QString::fromUtf8("编辑框10")), Qt::Key_Return);
        if (!form.yy.empty()) {
            auto* name_box = window_->findChild<QLineEdit*>(QString::fromUtf8("编辑框9"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return name_box->text() == QString::fromUtf8("查询失败"); }, 10000));
        }
        if (form.name != "自动获取"_gbk)
            type_into(*window_, "编辑框9", form.name);
        type_into(*window_, "编辑框11", form.channel);
        const std::size_t shown = messages_.size();
        click(*window_, "按钮5");
        ASSERT_TRUE(QTest::qWaitFor([&] { return messages_.size() > shown && window_->isEnabled(); }, 10000));
    }

    // The name a registration through the window stores.
    static std::string stored_name(const registration_form& form) {
        if (form.name != "自动获取"_gbk)
            return form.name;
        return form.yy.empty() ? form.name : "查询失败"_gbk;
    }

    std::size_t account_count() const { return std::stoul(database->scalar("SELECT COUNT(*) FROM userer")); }

    std::unique_ptr<login_window> window_;
};

struct refusal_case {
    const char* title;
    registration_form form;
    std::string message;
};

// Refused registrations write nothing.
TEST_F(registration_test, refusals_write_nothing) {
    const std::vector<refusal_case> cases = {
        {"passwords_differ", {"bob", "abc", "abd", "自动获取"_gbk, "1", ""}, "两次密码不一样！"_gbk},
        {"passwords_differ_in_case_only", {"bob", "abc", "ABC", "自动获取"_gbk, "1", ""}, "两次密码不一样！"_gbk},
        {"user_with_this_password_exists",
         {"alice", "secret1", "secret1", "自动获取"_gbk, "2", ""},
         "已有这个用户"_gbk},
        {"name_is_an_accounts_yy_number", {"10001", "secret1", "secret1", "自动获取"_gbk, "3", ""}, "已有这个用户"_gbk},
        // A taken name is taken whatever the password: the answer must not tell a guesser
        // that a name and password belong together.
        {"existing_name_other_password", {"alice", "other", "other", "昵称"_gbk, "10009", "9"}, "已有这个用户"_gbk},
        {"yy_number_other_password", {"10001", "other", "other", "昵称"_gbk, "10009", "9"}, "已有这个用户"_gbk},
        // An account with an empty name or password could never sign in: the empty box is
        // named (the name first).
        {"empty_boxes", {"", "", "", "", "", ""}, "请输入用户名！"_gbk},
        {"empty_user_name", {"", "pw", "pw", "", "5", ""}, "请输入用户名！"_gbk},
        {"empty_password", {"carol", "", "", "", "5", ""}, "请输入密码！"_gbk},
        {"differing_passwords_before_an_empty_name", {"", " ", "", "", "5", ""}, "两次密码不一样！"_gbk},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.title);
        messages_.clear();
        reopen();
        register_through_window(c.form);
        EXPECT_EQ(messages_, std::vector<std::string>{c.message});
        EXPECT_EQ(account_count(), 1u);
        EXPECT_TRUE(staff_tables().empty());
    }
}

struct registration_case {
    const char* title;
    registration_form form;
};

// A registration stores the row (YY number and channel in UTF-8 like every other text,
// the password hashed) and creates a 10-letter table with the 13 staff columns.
TEST_F(registration_test, registers_the_account_and_creates_its_table) {
    const std::vector<registration_case> cases = {
        {"chinese_texts", {"新用户"_gbk, "口令"_gbk, "口令"_gbk, "自动获取"_gbk, "一二三"_gbk, "频道一"_gbk}},
        {"quotes_in_every_box", {"o'hara", "p'w", "p'w", "n'ame", "1'2", "c\\h'"}},
        // Without a YY number there is nothing to look up: the name box keeps its text.
        {"no_yy_number", {"无号"_gbk, "p", "p", "自动获取"_gbk, "", "c"}},
    };
    const std::vector<std::string> expected_columns(staff_columns.begin(), staff_columns.end());
    for (const registration_case& c : cases) {
        SCOPED_TRACE(c.title);
        messages_.clear();
        reopen();
        const auto tables_before = staff_tables();
        register_through_window(c.form);
        EXPECT_EQ(messages_, std::vector<std::string>{"注册成功"_gbk});

        db_connection* db = database->connection();
        auto row = db_query(db, "SELECT user, pass, name, YY, pingdao, zhuangtai, banquan FROM userer "
                                "ORDER BY id DESC LIMIT 1");
        ASSERT_EQ(db_row_count(row), 1u);
        std::vector<std::string> values(7);
        for (std::size_t i = 0; i < values.size(); ++i)
            db_read_field_at(row, i, values[i]);
        EXPECT_EQ(values[0], gbk_to_utf8(c.form.user));
        EXPECT_TRUE(is_password_hash(values[1])) << values[1];
        EXPECT_TRUE(password_matches(values[1], c.form.password));
        EXPECT_EQ(values[2], gbk_to_utf8(stored_name(c.form)));
        EXPECT_EQ(values[3], gbk_to_utf8(c.form.yy));
        EXPECT_EQ(values[4], gbk_to_utf8(c.form.channel));
        EXPECT_EQ(values[5], "");
        const std::string table = values[6];
        EXPECT_TRUE(has_staff_table_name_form(table)) << table;

        auto tables_after = staff_tables();
        EXPECT_EQ(tables_after.size(), tables_before.size() + 1);
        EXPECT_NE(std::find(tables_after.begin(), tables_after.end(), table), tables_after.end());
        EXPECT_EQ(database->column("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE "
                                   "TABLE_SCHEMA = " +
                                   sql_value(db, database->name()) + " AND TABLE_NAME = " + sql_value(db, table) +
                                   " AND DATA_TYPE = 'varchar' AND CHARACTER_MAXIMUM_LENGTH = 255"
                                   " AND IS_NULLABLE = 'YES' ORDER BY ORDINAL_POSITION"),
                  expected_columns);
    }
}

// The new account signs in with what it registered.
TEST_F(registration_test, a_registered_account_signs_in) {
    register_through_window({"新用户"_gbk, "口令"_gbk, "口令"_gbk, "自动获取"_gbk, "777", "1"});
    ASSERT_EQ(last_message(messages_), "注册成功"_gbk);
    click(*window_, "超级按钮EX1");
    type_into(*window_, "编辑框1", "777");
    type_into(*window_, "编辑框2", "口令"_gbk);
    click_and_wait(*window_, "登录");
    EXPECT_EQ(messages_.size(), 1u) << utf8_to_gbk(last_message(messages_));
    EXPECT_TRUE(is_signed_in());
    EXPECT_EQ(login_column(), "YY");
    EXPECT_EQ(ids_with_status("在线").size(), 1u);
}

// A drawn name that a table or an account already has, or that is not ten letters, is
// drawn again.
TEST_F(registration_test, a_taken_table_name_is_drawn_again) {
    database->execute("CREATE TABLE abcdefghij (a int)");
    add_account({"tableless", "x", "3", "", false, "qwertyuiop"});
    std::deque<std::string> draws = {"kaoqinbiao", "abcdefghij", "qwertyuiop", "short", "ABCDEFGHIJ", "zyxwvutsrq"};
    auto outcome = register_new_account(program.connection(), {"bob", "b", "b", "n", "5", "c"}, [&] {
        std::string next = draws.front();
        draws.pop_front();
        return next;
    });
    EXPECT_EQ(outcome, registration_outcome::registered);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(database->scalar("SELECT banquan FROM userer WHERE user = 'bob'"), "zyxwvutsrq");
    EXPECT_EQ(database->scalar("SHOW TABLES LIKE 'zyxwvutsrq'"), "zyxwvutsrq");
}

struct refused_write_case {
    const char* title;
    std::function<void(db_connection*)> prepare;  // on the program's connection
    registration_form form;
};

// The server refuses the new table, or the account's row after its table was made: "注册失败",
// and nothing of the registration stays, neither the account nor its table.
TEST_F(registration_test, a_refused_table_or_account_leaves_nothing_behind) {
    const std::vector<refused_write_case> cases = {
        // This session may only read: the server refuses the table.
        {"table_refused",
         [](db_connection* c) { db_execute(c, "SET SESSION TRANSACTION READ ONLY"); },
         {"bob", "b", "b", "自动获取"_gbk, "5", "c"}},
        // The channel does not fit its column: the server refuses the row.
        {"account_row_refused", [](db_connection*) {}, {"bob", "b", "b", "自动获取"_gbk, "5", std::string(300, 'c')}},
    };
    for (const refused_write_case& c : cases) {
        SCOPED_TRACE(c.title);
        messages_.clear();
        reopen();
        c.prepare(program.connection());
        register_through_window(c.form);
        ASSERT_TRUE(db_execute(program.connection(), "SET SESSION TRANSACTION READ WRITE"));
        EXPECT_EQ(messages_, std::vector<std::string>{"注册失败"_gbk});
        EXPECT_EQ(account_count(), 1u);
        EXPECT_TRUE(staff_tables().empty());
    }
}

struct refused_account_case {
    const char* title;
    const char* rights;  // of the database user that registers, on the suite's database
    const char* log;     // what the log says became of the table
    bool table_kept;
};

// The server refuses the account's row after its table was made. Where the database user
// may drop tables, the table goes; where it may not (as the programs' own user), the table
// is kept, the log says so, and the next registration takes it for its account instead of
// making one more.
TEST_F(registration_test, a_table_left_by_a_refused_account_is_dropped_or_taken_by_the_next_registration) {
    const std::vector<refused_account_case> cases = {
        {"user_that_may_drop", "ALL PRIVILEGES", "its staff table was dropped", false},
        {"user_without_drop", "SELECT, INSERT, UPDATE, DELETE, CREATE",
         "its staff table could not be dropped (the server refused) and is kept, empty, for the next registration",
         true},
    };
    for (const refused_account_case& c : cases) {
        SCOPED_TRACE(c.title);
        database->execute("DELETE FROM userer");
        temporary_admin user(std::string(c.rights) + " ON " + sql_identifier(database->name()) + ".*", false);
        ASSERT_TRUE(user.created());
        connection_settings as_user = database->settings();
        as_user.user = user.environment().at("STAFF_DB_ADMIN_USER");
        as_user.password = user.environment().at("STAFF_DB_ADMIN_PASSWORD");
        db_connection* registering =
            db_open(as_user.host, as_user.user, as_user.password, as_user.database, as_user.port);
        ASSERT_NE(registering, nullptr);

        log_capture log;
        // The channel does not fit its column: the server refuses the row.
        EXPECT_EQ(register_new_account(registering, {"bob", "b", "b", "n", "5", std::string(300, 'c')}),
                  registration_outcome::failed);
        const std::vector<std::string> said = log.texts("staff.signin");
        EXPECT_EQ(said,
                  std::vector<std::string>{std::string("registration failed: the account was not stored; ") + c.log})
            << log.all();
        const std::vector<std::string> left = staff_tables();
        ASSERT_EQ(left.size(), c.table_kept ? 1u : 0u);

        EXPECT_EQ(register_new_account(registering, {"bob", "b", "b", "n", "5", "c"}),
                  registration_outcome::registered);
        const std::vector<std::string> tables = staff_tables();
        ASSERT_EQ(tables.size(), 1u);
        EXPECT_EQ(database->column("SELECT banquan FROM userer"), tables);
        if (c.table_kept) {
            EXPECT_EQ(tables, left);
        }
        db_close(registering);
        for (const std::string& table : tables)
            database->execute("DROP TABLE " + sql_identifier(utf8_to_gbk(table)));
    }
}

// A table that a registration left behind is taken only when it is one: the staff
// columns, no row, and nothing that names it (an account, or the attendance rows and
// messages of an account that was removed).
TEST_F(registration_test, only_an_unused_staff_table_is_taken) {
    database->execute(create_staff_table_statement("ownedtable"));
    add_account({"owner", "o", "6", "", false, "ownedtable"});
    database->execute(create_staff_table_statement("filledtabl"));
    database->execute("INSERT INTO filledtabl (`YY号`) VALUES ('1')");
    database->execute("CREATE TABLE othertable (a int)");
    database->execute(create_staff_table_statement("attendedtb"));
    database->execute("INSERT INTO kaoqinbiao (`YY号`, `所属用户表`) VALUES ('1', 'attendedtb')");
    database->execute(create_staff_table_statement("messagedtb"));
    database->execute("INSERT INTO liuyan (`YY`, `banquan`) VALUES ('1', 'messagedtb')");
    database->execute(create_staff_table_statement("sparetable"));
    for (const char* user : {"bob", "carl"}) {
        SCOPED_TRACE(user);
        EXPECT_EQ(register_new_account(program.connection(), {user, "b", "b", "n", "5", "c"},
                                       [] { return std::string("freshtable"); }),
                  registration_outcome::registered);
    }
    // The spare table went to the first, a new one to the second.
    EXPECT_EQ(
        database->column("SELECT CONCAT(user, ' ', banquan) FROM userer WHERE user IN ('bob', 'carl') ORDER BY id"),
        (std::vector<std::string>{"bob sparetable", "carl freshtable"}));
    EXPECT_EQ(database->scalar("SELECT COUNT(*) FROM filledtabl"), "1");
    database->execute("DELETE FROM kaoqinbiao");
    database->execute("DELETE FROM liuyan");
}

}  // namespace
