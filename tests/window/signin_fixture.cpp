/*
 * Prepares and cleans up the shared state for the sign-in window tests. One test_database serves
 * the whole suite. Each test gets its own run directory with a fresh settings file, an emptied
 * userer table, dropped staff tables, an opened program connection and message boxes captured into
 * messages_. Helpers insert account rows, read settings and userer columns back, and open a
 * login_window whose program end and signed_in signal are recorded in the fixture. The helpers
 * rely on SetUp having run first, because they read the run directory and connection it prepares.
 */
#include "signin_fixture.h"

#include "cached_hash.h"
#include "db/sql_quote.h"
#include "net/profile_service.h"
#include "platform/qt_text.h"
#include "platform/run_directory.h"
#include "records/staff_tables.h"
#include "settings/settings_file.h"
#include "signin/password_hash.h"
#include "signin/signed_in_account.h"
#include "text/encoding.h"
#include "ui/message_box.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Static and created once in SetUpTestSuite, so rows and tables outlive a single test unless SetUp
// removes them.
std::unique_ptr<test_database> signin_fixture::database;

void signin_fixture::SetUpTestSuite() {
    database = std::make_unique<test_database>();
}

void signin_fixture::TearDownTestSuite() {
    database.reset();
}

void signin_fixture::SetUp() {
    // If the temporary directory could not be created, the assertion stops SetUp before anything
    // is pointed at an unusable path.
    ASSERT_TRUE(run_directory_.isValid());
    set_run_directory(run_directory_.path().toStdString());
    // Each test starts with empty user and pass entries; tests that need stored credentials call
    // write_data_ini again.
    write_data_ini("", "", "×"_gbk);

    // userer keeps its schema and loses only its rows, while staff tables are dropped whole; their
    // names come back from SHOW TABLES as UTF-8 and are converted to GBK before being quoted into
    // the statement.
    database->execute("DELETE FROM userer");
    for (const std::string& table : database->column("SHOW TABLES"))
        if (is_staff_table(table))
            database->execute("DROP TABLE " + sql_identifier(utf8_to_gbk(table)));

    // The program's connection gets the suite database's settings, so rows inserted by the fixture
    // are the rows the window sees.
    set_active_connection_settings(database->settings());
    // Nickname look-ups of the registration page fail at once: nothing listens there.
    set_active_profile_service_settings({"127.0.0.1:1", "0000000"});
    // Opened only after the connection and profile service settings above are set.
    ASSERT_TRUE(program.open());
    // Otherwise a session recorded by an earlier test could make is_signed_in true before anything
    // signs in.
    clear_signed_in_account();
    // Every box is answered ok at once, so no modal dialog blocks the test, and its text is kept
    // in order for last_message.
    set_message_box_hook([this](const message_request& request) {
        messages_.push_back(request.text);
        return message_answer::ok;
    });
}

void signin_fixture::TearDown() {
    // EXPECT rather than ASSERT, so a false result fails the test but the remaining cleanup still
    // runs.
    EXPECT_TRUE(program.close_once_workers_end());
    set_message_box_hook({});
    set_run_directory("");
    clear_signed_in_account();
}

std::int64_t signin_fixture::add_account(const account_spec& account) {
    db_connection* c = database->connection();
    // Either way the stored password is UTF-8: a plain password is converted from GBK as typed,
    // and any other password goes through cached_hash.
    std::string pass = account.plain ? gbk_to_utf8(account.password) : cached_hash(account.password);
    // Held across the insert and LAST_INSERT_ID, which in MySQL reports the id generated on the
    // same connection.
    auto unit = db_lock(c);
    database->execute("INSERT INTO userer (`user`, `pass`, `name`, `YY`, `pingdao`, `zhuangtai`, `banquan`) VALUES (" +
                      sql_value(c, account.user) + ", " + sql_value_utf8(c, pass) + ", 'n', " +
                      sql_value(c, account.yy) + ", 'p', " + sql_value(c, account.status) + ", " +
                      sql_value(c, account.banquan) + ")");
    // std::stoll throws if the scalar is not a number, for example when nothing was inserted.
    return std::stoll(database->scalar("SELECT LAST_INSERT_ID()"));
}

void signin_fixture::write_data_ini(const std::string& user, const std::string& pass, const std::string& tick) {
    const std::string path = settings_file_path();
    write_setting(path, "user", user);
    write_setting(path, "pass", pass);
    write_setting(path, "zhuantai", tick);
}

std::string signin_fixture::setting(const std::string& name) const {
    return read_setting(settings_file_path(), name);
}

std::map<std::int64_t, std::string> signin_fixture::column_by_id(const std::string& column) const {
    std::map<std::int64_t, std::string> values;
    // Rows are keyed by id in a std::map, so callers see them in ascending id order whatever order
    // the query returns.
    auto result = db_query(database->connection(), "SELECT id, `" + column + "` FROM userer");
    // The row count is read once, and db_next_row advances the result in step with i.
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::int64_t id = 0;
        std::string value;
        db_read_field_at(result, 0, id);
        db_read_field_at(result, 1, value);
        values[id] = value;
    }
    return values;
}

// The match is exact UTF-8 string equality, and ids come out ascending because they are taken from
// column_by_id's map.
std::vector<std::int64_t> signin_fixture::ids_with_status(const std::string& utf8_status) const {
    std::vector<std::int64_t> ids;
    for (const auto& [id, status] : column_by_id("zhuangtai"))
        if (status == utf8_status)
            ids.push_back(id);
    return ids;
}

std::unique_ptr<login_window> signin_fixture::open_window(login_window_setup setup) {
    // Any end_program the caller supplied is replaced, so ends are counted in program_ends_.
    setup.end_program = [this] { ++program_ends_; };
    auto window = std::make_unique<login_window>(program, std::move(setup));
    // The window is the connection's context, so the lambda is disconnected when the window is
    // destroyed; a later sign-in overwrites signed_in_.
    QObject::connect(window.get(), &login_window::signed_in, window.get(),
                     [this](const session& signed_in) { signed_in_ = signed_in; });
    window->show();
    return window;
}

// Uses the same is_staff_table filter that SetUp drops by, so right after SetUp this returns
// nothing.
std::vector<std::string> signin_fixture::staff_tables() const {
    std::vector<std::string> tables;
    for (const std::string& table : database->column("SHOW TABLES"))
        if (is_staff_table(table))
            tables.push_back(table);
    return tables;
}
