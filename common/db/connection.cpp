/*
 * Keeps one MySQL client handle per db_connection behind a recursive mutex, together with the
 * settings needed to open it again. Each statement takes that mutex, reopens the handle once if
 * the server closed it while idle, sends the text and logs the kind of any failure. Result sets
 * are copied into the client's memory and read through a cursor, or streamed to callbacks.
 * Failures are sorted into answers the server refused and answers that never came. db_session_pin
 * counts units that rely on one session; while any is held, neither the silent reopen nor
 * db_reconnect replaces the handle.
 */
#include "db/connection.h"

#include "db/connection_settings.h"
#include "db/server_address.h"
#include "db/statement_text.h"
#include "platform/logging.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>
#include <poll.h>

#include <algorithm>
#include <optional>

// The mutex is recursive so that db_query can hold it across db_execute and db_store_result, which
// each lock it again. No other thread's statement can then come between sending a statement and
// reading its result. The settings are kept so the handle can be reopened.
struct db_connection {
    MYSQL* handle = nullptr;
    std::recursive_mutex mutex;
    std::string host, user, password, database;
    unsigned port = 0;
    unsigned io_timeout = 0;
    // Units that rely on the session staying the same (an open transaction, a server lock);
    // while any is held a lost session is not replaced.
    int pins = 0;
};

namespace {

// Strict: a value too long for its column fails the statement instead of being cut.
constexpr const char* session_setup =
    "SET SESSION sql_mode = 'STRICT_ALL_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'";

// Every option is set before connecting. On failure the client's reason is logged, the half-made
// handle is closed and null is returned.
MYSQL* open_handle(const std::string& host, const std::string& user, const std::string& password,
                   const std::string& database, unsigned port, unsigned io_timeout) {
    MYSQL* handle = mysql_init(nullptr);
    if (!handle)
        return nullptr;
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(handle, MYSQL_INIT_COMMAND, session_setup);
    // The connect wait is capped at ten seconds however long the read and write wait is: an
    // io_timeout of 30 gives 10, and 5 gives 5.
    const unsigned connect_timeout = std::min(io_timeout, 10u);
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &connect_timeout);
    // A server that stops answering fails the statement instead of hanging its caller.
    mysql_options(handle, MYSQL_OPT_READ_TIMEOUT, &io_timeout);
    mysql_options(handle, MYSQL_OPT_WRITE_TIMEOUT, &io_timeout);
    // An empty setting is passed as null, which the client library takes as its own default.
    auto absent_if_empty = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    // With CLIENT_FOUND_ROWS the affected-row count covers rows matched, not only rows changed. An
    // UPDATE that writes a value already stored still reports 1.
    if (!mysql_real_connect(handle, absent_if_empty(host), absent_if_empty(user), absent_if_empty(password),
                            absent_if_empty(database), port, nullptr, CLIENT_FOUND_ROWS)) {
        qCWarning(log_db, "database connection failed: %s", mysql_error(handle));
        mysql_close(handle);
        return nullptr;
    }
    return handle;
}

// A connection that the server closed while it was idle shows up as a readable socket
// (end of file, or the server's farewell packet) before we have sent anything.
bool closed_by_server(MYSQL* handle) {
    // A zero timeout makes poll look without waiting. A socket the library cannot report counts as
    // closed, so the handle is reopened.
    pollfd watch{};
    watch.fd = static_cast<int>(mysql_get_socket(handle));
    watch.events = POLLIN;
    if (watch.fd < 0)
        return true;
    return poll(&watch, 1, 0) > 0;
}

// Reopens the connection once when the server closed it while it was idle. A statement
// that failed after it was sent is never sent again: it may have run. Inside a unit that
// relies on its session (pinned), a new session would silently lose the transaction or the
// lock: the statement is sent on the old one and fails instead.
void reopen_if_closed(db_connection* connection) {
    // Even a closed session is kept while pinned, because reopening would silently drop the
    // transaction or lock that relies on it.
    if (connection->pins > 0)
        return;
    if (connection->handle && !closed_by_server(connection->handle))
        return;
    // A null handle, left by an earlier reopen that failed, falls through to here too, so each
    // later statement tries to connect again.
    if (connection->handle)
        mysql_close(connection->handle);
    qCDebug(log_db, "the connection is closed or was closed by the server: opening it again");
    connection->handle = open_handle(connection->host, connection->user, connection->password, connection->database,
                                     connection->port, connection->io_timeout);
}

// Code 0 means the last call succeeded.
db_failure failure_of_code(unsigned code) {
    if (code == 0)
        return db_failure::none;
    // The client library's own codes: the answer never came.
    if ((code >= CR_MIN_ERROR && code <= CR_MAX_ERROR) || code >= 5000)
        return db_failure::unanswered;
    switch (code) {
    // The server's codes that end a statement whatever it said.
    case ER_OUTOFMEMORY:
    case ER_OUT_OF_RESOURCES:
    case ER_SERVER_SHUTDOWN:
    case ER_ABORTING_CONNECTION:
    case ER_NET_READ_ERROR:
    case ER_NET_WRITE_INTERRUPTED:
    case ER_LOCK_WAIT_TIMEOUT:
    case ER_LOCK_DEADLOCK:
    case ER_QUERY_INTERRUPTED:
    case ER_CONNECTION_KILLED:
    case ER_STATEMENT_TIMEOUT:
        return db_failure::unanswered;
    default:
        // Any other server code, such as a duplicate key or an unknown column, means the server
        // answered and declined.
        return db_failure::refused;
    }
}

// Says which statement failed and the server's reason; the caller holds the connection's
// lock, so the error is this statement's.
void log_statement_failure(const db_connection* connection, std::string_view statement) {
    // Only the statement's kind is logged, not its text. The server's message passes through
    // server_error_without_values first.
    const std::string kind = statement_kind(statement);
    if (!connection->handle) {
        qCWarning(log_db, "%s not sent: no connection to the server", kind.c_str());
        return;
    }
    const unsigned code = mysql_errno(connection->handle);
    const std::string reason = server_error_without_values(code, mysql_error(connection->handle));
    qCWarning(log_db, "%s %s (error %u: %s)", kind.c_str(),
              failure_of_code(code) == db_failure::unanswered ? "got no answer" : "refused by the server", code,
              reason.c_str());
}

// The escaping that holds for any ASCII-compatible character set (UTF-8 included), for
// when there is no connection to ask.
std::string escape_without_connection(std::string_view text) {
    // For example, O'Brien becomes O\'Brien. The reserve is only a first guess, and the string
    // grows past it when needed.
    std::string escaped;
    escaped.reserve(text.size() + 8);
    for (char c : text) {
        switch (c) {
        case '\0':
            escaped += "\\0";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\x1a':
            escaped += "\\Z";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        case '\'':
            escaped += "\\'";
            break;
        case '"':
            escaped += "\\\"";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The cursor is clamped to the last row. With 3 rows and the cursor at 3, reads still give row 2;
// an empty result gives none.
const std::vector<std::string>* current_row(const result_ptr& result) {
    if (!result || result->rows.empty())
        return nullptr;
    return &result->rows[std::min(result->cursor, result->rows.size() - 1)];
}

// Matching is exact and case-sensitive. If two columns share a name, the first one wins.
std::optional<std::size_t> column_index(const result_ptr& result, std::string_view column) {
    if (!result)
        return std::nullopt;
    auto found = std::find(result->columns.begin(), result->columns.end(), column);
    if (found == result->columns.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - result->columns.begin());
}

// Leading blanks and digits are read, so "42abc" gives 42. Text that is not a number, an empty
// field (NULL is stored as empty) and a value out of range all give 0.
std::int64_t leading_number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

}  // namespace

// The caller owns the returned connection and frees it with db_close. Null means the first open
// failed, and nothing is kept then.
db_connection* db_open(const std::string& host, const std::string& user, const std::string& password,
                       const std::string& database, unsigned port, unsigned io_timeout_seconds) {
    MYSQL* handle = open_handle(host, user, password, database, port, io_timeout_seconds);
    if (!handle)
        return nullptr;
    auto* connection = new db_connection;
    connection->handle = handle;
    connection->host = host;
    connection->user = user;
    connection->password = password;
    connection->database = database;
    connection->port = port;
    connection->io_timeout = io_timeout_seconds;
    return connection;
}

// The handle is closed under the mutex before the struct is freed. The pointer must not be used
// afterwards.
void db_close(db_connection* connection) {
    if (!connection)
        return;
    {
        std::lock_guard lock(connection->mutex);
        if (connection->handle)
            mysql_close(connection->handle);
        connection->handle = nullptr;
    }
    delete connection;
}

// A null connection gives an empty lock that owns nothing. Because the mutex is recursive, the
// holder may go on calling the other db_ functions.
std::unique_lock<std::recursive_mutex> db_lock(db_connection* connection) {
    if (!connection)
        return {};
    return std::unique_lock(connection->mutex);
}

bool db_execute(db_connection* connection, std::string_view statement) {
    if (!connection)
        return false;
    std::lock_guard lock(connection->mutex);
    // The reopen comes before sending. A statement that failed after it was sent is not repeated
    // here.
    reopen_if_closed(connection);
    qCDebug(log_db, "%s", statement_kind(statement).c_str());
    // A null handle, left when the reopen failed, is logged as not sent.
    if (connection->handle && mysql_real_query(connection->handle, statement.data(), statement.size()) == 0)
        return true;
    log_statement_failure(connection, statement);
    return false;
}

// Null both when the last statement gave no result set, such as an UPDATE, and when reading
// failed. db_query tells the two apart by the error code.
result_ptr db_store_result(db_connection* connection) {
    if (!connection)
        return nullptr;
    std::lock_guard lock(connection->mutex);
    if (!connection->handle)
        return nullptr;
    MYSQL_RES* stored = mysql_store_result(connection->handle);
    if (!stored)
        return nullptr;
    auto result = std::make_unique<result_set>();
    unsigned field_count = mysql_num_fields(stored);
    MYSQL_FIELD* fields = mysql_fetch_fields(stored);
    for (unsigned i = 0; i < field_count; ++i)
        result->columns.emplace_back(fields[i].name, fields[i].name_length);
    result->rows.reserve(mysql_num_rows(stored));
    // A NULL field stays an empty string, because each row starts as field_count empty strings.
    while (MYSQL_ROW row = mysql_fetch_row(stored)) {
        unsigned long* lengths = mysql_fetch_lengths(stored);
        auto& values = result->rows.emplace_back(field_count);
        for (unsigned i = 0; i < field_count; ++i)
            if (row[i])
                values[i].assign(row[i], lengths[i]);
    }
    mysql_free_result(stored);
    return result;
}

// A null result with error code 0 only means the statement returns no rows, so nothing is logged.
result_ptr db_query(db_connection* connection, std::string_view statement) {
    auto unit = db_lock(connection);
    if (!db_execute(connection, statement))
        return nullptr;
    result_ptr result = db_store_result(connection);
    if (!result && connection->handle && mysql_errno(connection->handle) != 0)
        log_statement_failure(connection, statement);
    return result;
}

// The mutex is released before the rows are walked, so other threads can run statements while take
// works. The views passed to take last only for that call. A NULL field has a null data pointer,
// while an empty text does not.
bool db_query_rows(db_connection* connection, std::string_view statement,
                   const std::function<void(const std::vector<std::string>& columns, std::size_t rows)>& start,
                   const std::function<void(db_row_view)>& take) {
    // The stored rows are freed on every return path, including the early ones.
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> stored(nullptr, mysql_free_result);
    {
        auto unit = db_lock(connection);
        if (!db_execute(connection, statement) || !connection->handle)
            return false;
        stored.reset(mysql_store_result(connection->handle));
        if (!stored && mysql_errno(connection->handle) != 0)
            log_statement_failure(connection, statement);
    }
    // The stored rows are the client's own: reading them needs the connection no more.
    if (!stored)
        return false;
    const unsigned field_count = mysql_num_fields(stored.get());
    const MYSQL_FIELD* fields = mysql_fetch_fields(stored.get());
    std::vector<std::string> columns;
    for (unsigned i = 0; i < field_count; ++i)
        columns.emplace_back(fields[i].name, fields[i].name_length);
    start(columns, static_cast<std::size_t>(mysql_num_rows(stored.get())));
    std::vector<std::string_view> values(field_count);
    while (MYSQL_ROW row = mysql_fetch_row(stored.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(stored.get());
        for (unsigned i = 0; i < field_count; ++i)
            values[i] = row[i] ? std::string_view(row[i], lengths[i]) : std::string_view();
        take(values);
    }
    return true;
}

// The library's all-ones value, given after an error or for a SELECT not yet read, is reported as
// 0.
std::uint64_t db_affected_rows(db_connection* connection) {
    if (!connection)
        return 0;
    std::lock_guard lock(connection->mutex);
    if (!connection->handle)
        return 0;
    auto rows = mysql_affected_rows(connection->handle);
    return rows == static_cast<my_ulonglong>(-1) ? 0 : rows;
}

// Having no connection or no handle counts as unanswered: no statement could have reached the
// server.
db_failure db_last_failure(db_connection* connection) {
    if (!connection)
        return db_failure::unanswered;
    std::lock_guard lock(connection->mutex);
    if (!connection->handle)
        return db_failure::unanswered;
    return failure_of_code(mysql_errno(connection->handle));
}

// True when the last statement failed because texts of different collations could not be compared.
bool db_last_failure_is_incomparable_text(db_connection* connection) {
    if (!connection)
        return false;
    std::lock_guard lock(connection->mutex);
    if (!connection->handle)
        return false;
    const unsigned code = mysql_errno(connection->handle);
    return code == ER_CANT_AGGREGATE_2COLLATIONS || code == ER_CANT_AGGREGATE_3COLLATIONS ||
           code == ER_CANT_AGGREGATE_NCOLLATIONS;
}

std::size_t db_row_count(const result_ptr& result) {
    return result ? result->rows.size() : 0;
}

bool db_next_row(const result_ptr& result) {
    if (!result || result->cursor >= result->rows.size())
        return false;
    ++result->cursor;
    return true;
}

bool db_read_field_at(const result_ptr& result, std::size_t index, std::string& target) {
    const auto* row = current_row(result);
    if (!row || index >= row->size())
        return false;
    target = (*row)[index];
    return true;
}

// Succeeds even when the field is not a number, leaving target at 0 (see leading_number).
bool db_read_field_at(const result_ptr& result, std::size_t index, std::int64_t& target) {
    std::string text;
    if (!db_read_field_at(result, index, text))
        return false;
    target = leading_number(text);
    return true;
}

// The column is looked up by name in the result's own column list. A missing column gives false
// and leaves target unchanged.
bool db_read_field(const result_ptr& result, std::string_view column, std::string& target) {
    auto index = column_index(result, column);
    return index && db_read_field_at(result, *index, target);
}

bool db_read_field(const result_ptr& result, std::string_view column, std::int64_t& target) {
    auto index = column_index(result, column);
    return index && db_read_field_at(result, *index, target);
}

void db_free_result(result_ptr& result) {
    result.reset();
}

// This is the server's id for the current session. It changes whenever the handle is reopened, and
// is 0 when there is no handle.
std::uint64_t db_session_id(db_connection* connection) {
    if (!connection)
        return 0;
    std::lock_guard lock(connection->mutex);
    return connection->handle ? mysql_thread_id(connection->handle) : 0;
}

std::string db_database_name(db_connection* connection) {
    return connection ? connection->database : std::string();
}

// The buffer follows the library's rule of twice the input length plus one, then shrinks to the
// length it returns. Without a handle the fixed ASCII escaping is used instead.
std::string db_escape(db_connection* connection, std::string_view utf8) {
    auto unit = db_lock(connection);
    if (!connection || !connection->handle)
        return escape_without_connection(utf8);
    std::string escaped(utf8.size() * 2 + 1, '\0');
    escaped.resize(mysql_real_escape_string(connection->handle, escaped.data(), utf8.data(), utf8.size()));
    return escaped;
}

// The pins are a count, so nested pins on one connection add up, and each destructor takes one
// away.
db_session_pin::db_session_pin(db_connection* connection) : connection_(connection) {
    if (connection_) {
        std::lock_guard lock(connection_->mutex);
        ++connection_->pins;
    }
}

db_session_pin::~db_session_pin() {
    if (connection_) {
        std::lock_guard lock(connection_->mutex);
        --connection_->pins;
    }
}

connection_settings db_connection_settings(db_connection* connection) {
    connection_settings settings;
    if (!connection)
        return settings;
    settings.host = connection->host;
    settings.port = connection->port;
    settings.user = connection->user;
    settings.password = connection->password;
    settings.database = connection->database;
    settings.io_timeout_seconds = connection->io_timeout;
    return settings;
}

// Null when the settings report a problem, give no password or give port 0, each with a logged
// reason. Otherwise it returns whatever db_open returns.
db_connection* connect_database() {
    const connection_settings settings = active_connection_settings();
    db_connection* opened = nullptr;
    // The code holds no password: without one in connection.ini there is no connection.
    if (!settings.problem.empty())
        qCWarning(log_db, "database connection failed: %s", settings.problem.c_str());
    else if (settings.password.empty())
        qCWarning(log_db, "database connection failed: connection.ini gives no password");
    else if (settings.port == 0)
        qCWarning(log_db, "database connection failed: the port in connection.ini is not a number in 1..65535");
    else
        opened = db_open(settings.host, settings.user, settings.password, settings.database, settings.port,
                         settings.io_timeout_seconds);
    return opened;
}

// Refuses while any pin is held. The new handle is opened before the old one is closed, so a
// failed attempt leaves the old handle in place.
bool db_reconnect(db_connection* connection) {
    if (!connection)
        return false;
    std::lock_guard lock(connection->mutex);
    if (connection->pins > 0)
        return false;
    MYSQL* fresh = open_handle(connection->host, connection->user, connection->password, connection->database,
                               connection->port, connection->io_timeout);
    if (!fresh)
        return false;
    if (connection->handle)
        mysql_close(connection->handle);
    connection->handle = fresh;
    return true;
}
