/*
 * Implements the shared fixture for the member client's tests. The suite builds one test database.
 * Each test's SetUp empties userer, drops every table that is_staff_table accepts, points the
 * program at the test's own run directory and a fake profile service, opens the program's
 * connection and routes every message box into messages_. Tests then add accounts, open a profile
 * window on a session for one of them, drive it, and read results back through add_and_wait and
 * staff_table_rows. TearDown waits for the program's workers before it unhooks message boxes and
 * the run directory and drops the service.
 */
#include "member_fixture.h"

#include "cached_hash.h"
#include "db/sql_quote.h"
#include "net/profile_service.h"
#include "platform/qt_text.h"
#include "platform/run_directory.h"
#include "platform/workers.h"
#include "records/staff_tables.h"
#include "signin/password_hash.h"
#include "text/encoding.h"
#include "ui/message_box.h"
#include "workers_settled.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

bool eventually(const std::function<bool()>& condition, int timeout_ms) {
    // QTest::qWaitFor keeps processing events while it polls the condition, so queued worker
    // results can reach the window; it returns false if the timeout passes first.
    return QTest::qWaitFor(condition, timeout_ms);
}

void member_fixture::SetUpTestSuite() {
    database = std::make_unique<test_database>();
}

void member_fixture::TearDownTestSuite() {
    database.reset();
}

void member_fixture::SetUp() {
    ASSERT_TRUE(run_directory_.isValid());
    set_run_directory(run_directory_.path().toStdString());
    db().execute("DELETE FROM userer");
    // SHOW TABLES yields UTF-8 names, which are turned into GBK before sql_identifier quotes them,
    // the same encoding that add_account hands to create_staff_table.
    for (const std::string& table : db().column("SHOW TABLES"))
        if (is_staff_table(table))
            db().execute("DROP TABLE " + sql_identifier(utf8_to_gbk(table)));

    // Both settings are made active before program.open(), and the opened connection must be
    // non-null or the test stops here.
    service = std::make_unique<fake_profile_service>();
    set_active_profile_service_settings(service->settings());
    set_active_connection_settings(db().settings());
    connection = program.open();
    ASSERT_NE(connection, nullptr);
    // Each box's text is recorded in order and answered ok at once, so no box waits for a click;
    // add_and_wait reads its result from this list.
    set_message_box_hook([this](const message_request& request) {
        messages_.push_back(request.text);
        return message_answer::ok;
    });
}

void member_fixture::TearDown() {
    // Waiting for the workers comes first, so a box shown late still reaches the hook and a late
    // request still reaches the service, which are only released afterwards.
    EXPECT_TRUE(program.close_once_workers_end());
    set_message_box_hook({});
    set_run_directory("");
    service.reset();
}

std::int64_t member_fixture::add_account(const std::string& user, const std::string& password, const std::string& yy,
                                         const std::string& table, const std::string& status) {
    db_connection* c = db().connection();
    // The connection's lock is held over both the INSERT and the LAST_INSERT_ID read, so the two
    // run back to back on one connection and the id is this row's.
    auto unit = db_lock(c);
    // Only the password goes in hashed and is quoted as UTF-8; the other texts are quoted as GBK
    // through sql_value.
    db().execute("INSERT INTO userer (`user`, `pass`, `name`, `YY`, `pingdao`, `zhuangtai`, `banquan`) VALUES (" +
                 sql_value(c, user) + ", " + sql_value_utf8(c, cached_hash(password)) + ", 'n', " + sql_value(c, yy) +
                 ", '1', " + sql_value(c, status) + ", " + sql_value(c, table) + ")");
    const std::int64_t id = std::stoll(db().scalar("SELECT LAST_INSERT_ID()"));
    // An empty table name leaves the account naming no staff table, and none is created.
    if (!table.empty())
        create_staff_table(table);
    return id;
}

void member_fixture::create_staff_table(const std::string& table) {
    db().execute(create_staff_table_statement(table));
}

session member_fixture::session_of(std::int64_t account_id) const {
    signed_in_account account;
    account.id = account_id;
    account.column = login_column_kind::user;
    return signed_in_session(connection, account);
}

profile_window_setup member_fixture::caught_setup(profile_window_setup setup) {
    // Whatever end_program the caller passed is replaced: each code the program ends with is
    // recorded in program_ends_.
    setup.end_program = [this](int code) { program_ends_.push_back(code); };
    return setup;
}

std::unique_ptr<profile_entry_window> member_fixture::open_profile_window(std::int64_t account_id,
                                                                          profile_window_setup setup) {
    auto window = std::make_unique<profile_entry_window>(session_of(account_id), caught_setup(setup));
    window->show();
    EXPECT_TRUE(workers_settled());  // the combo boxes' first filling
    return window;
}

std::string member_fixture::box_text(QWidget& window, const char* box) const {
    auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(box));
    return edit ? from_qstring(edit->text()) : std::string("<no box>");
}

std::string member_fixture::add_and_wait(profile_entry_window& window) {
    // The count before the click marks where this addition's messages begin; for example, with 2
    // boxes already shown, the result is messages_[2].
    const std::size_t before = messages_.size();
    click(window, "添加按钮");
    // Waits up to 30 seconds for a box, then for the workers, so later checks see the table after
    // the addition; without a box the result is an empty string.
    EXPECT_TRUE(eventually([&] { return messages_.size() > before; }, 30000));
    EXPECT_TRUE(workers_settled());
    return messages_.size() > before ? messages_[before] : std::string();
}

std::vector<std::vector<std::string>> member_fixture::staff_table_rows(const std::string& table) const {
    std::string columns;
    for (std::string_view column : staff_columns)
        columns += (columns.empty() ? "`" : ", `") + std::string(column) + "`";
    std::vector<std::vector<std::string>> rows;
    auto result = db_query(db().connection(), "SELECT " + columns + " FROM " + sql_identifier(table));
    EXPECT_TRUE(result) << table;
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::vector<std::string> row(staff_columns.size());
        // Fields are read by position, so each row holds staff_columns.size() texts in the order
        // of staff_columns.
        for (std::size_t c = 0; c < row.size(); ++c)
            db_read_field_at(result, c, row[c]);
        rows.push_back(std::move(row));
    }
    return rows;
}

int member_fixture::open_connections() const {
    // Counts the server's processes whose current database is this suite's.
    return std::stoi(db().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = " +
                                 sql_value_utf8(db().connection(), db().name())));
}
