#pragma once
// The program's one MySQL connection and the result sets read from it.
//
// Every unit of work (a statement, the storing of its result, a transaction) runs under
// the connection's mutex, so the threads of a program never interleave on it. Single
// calls lock for themselves; a caller that needs several calls to stay together (execute
// then store, or a transaction) holds `db_lock` around them. Never hold it across an HTTP
// call, a widget access or a wait on another thread.
//
// Statement texts are UTF-8; values reach them only through sql_value / sql_identifier
// (db/sql_quote.h). Every operation tolerates a missing connection or result set.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct connection_settings;
struct db_connection;

// The stored rows of one statement's result, with a row cursor that starts at the first
// row. NULL values are kept as empty texts.
struct result_set {
    std::vector<std::string> columns;  // names as the server gives them (UTF-8)
    std::vector<std::vector<std::string>> rows;
    std::size_t cursor = 0;
};
using result_ptr = std::unique_ptr<result_set>;

// How long a statement may wait for the server before it fails (reading or writing).
inline constexpr unsigned default_io_timeout_seconds = 20;

// Opens a connection (utf8mb4, strict sql_mode); none when it fails, the reason then on
// standard error. An empty text counts as absent.
db_connection* db_open(const std::string& host, const std::string& user, const std::string& password,
                       const std::string& database, unsigned port,
                       unsigned io_timeout_seconds = default_io_timeout_seconds);
void db_close(db_connection* connection);

// Locks the connection for a unit of several calls; an empty lock for no connection.
std::unique_lock<std::recursive_mutex> db_lock(db_connection* connection);

// Held by a unit that relies on its server session (an open transaction, a server lock):
// meanwhile a connection that was lost is not reopened, so the unit's statements fail
// rather than run in a new session that knows nothing of the transaction or the lock.
// An idle connection is reopened before the next statement once no pin is held.
class db_session_pin {
public:
    explicit db_session_pin(db_connection* connection);
    ~db_session_pin();
    db_session_pin(const db_session_pin&) = delete;
    db_session_pin& operator=(const db_session_pin&) = delete;

private:
    db_connection* connection_;
};

// True when the server accepted the statement.
bool db_execute(db_connection* connection, std::string_view statement);
// The result set of the last statement, or none.
result_ptr db_store_result(db_connection* connection);
// db_execute and db_store_result as one unit; none when either fails.
result_ptr db_query(db_connection* connection, std::string_view statement);
// Why the last statement on the connection failed. Ask under the same db_lock as the
// statement, so that no other thread's statement comes in between.
enum class db_failure {
    none,        // it ran
    refused,     // the server refused the statement itself (a table or column it does not
                 // know, say): the session is fine and another statement may run
    unanswered,  // no answer came: no connection, the session lost, a time-out, the server
                 // going down or ending the statement; nothing is known of what was asked
};
db_failure db_last_failure(db_connection* connection);
// Whether the server refused the last statement because it cannot compare a column's texts
// with a value in one collation: a column in the 3-byte utf8 of older tables and a value
// holding a character beyond U+FFFF, which no text of that column can hold. Ask as above.
bool db_last_failure_is_incomparable_text(db_connection* connection);

// One row of a result as the server sent it (NULL as empty), valid only during the call.
using db_row_view = std::span<const std::string_view>;
// A query whose rows are read once, straight out of the client library's copy: `start`
// hears the column names and the row count, then `take` each row in order. Spares a large
// result its copy into texts. False when the statement or the storing of its result fails.
bool db_query_rows(db_connection* connection, std::string_view statement,
                   const std::function<void(const std::vector<std::string>& columns, std::size_t rows)>& start,
                   const std::function<void(db_row_view)>& take);
// Rows the last statement matched (changed or not: the connection counts found rows); 0
// without a connection.
std::uint64_t db_affected_rows(db_connection* connection);

std::size_t db_row_count(const result_ptr& result);
// Moves the cursor one row on; true when it passed over a row.
bool db_next_row(const result_ptr& result);
// Reads a field of the row under the cursor (the last row once the cursor is past it).
// False, target unchanged, when there is no result set, no row or no such column.
bool db_read_field(const result_ptr& result, std::string_view column, std::string& target);
bool db_read_field(const result_ptr& result, std::string_view column, std::int64_t& target);
bool db_read_field_at(const result_ptr& result, std::size_t index, std::string& target);
bool db_read_field_at(const result_ptr& result, std::size_t index, std::int64_t& target);
void db_free_result(result_ptr& result);

// The server's id of the connection's current session (what CONNECTION_ID() answers), known
// without asking the server; 0 without a session.
std::uint64_t db_session_id(db_connection* connection);

// The database the connection works in ("userzu" in production, a fresh one per test
// suite); statements that name it take it from here.
std::string db_database_name(db_connection* connection);

// Where and how the connection was opened (its host, port, user, password, database and
// time-out), so that further sessions to the same place can be opened; defaults when none.
connection_settings db_connection_settings(db_connection* connection);

// Opens a connection with the settings of connection.ini; none on failure (the reason then
// on standard error). The caller owns it: a program holds its one connection in its
// program_database (db/program_database.h).
db_connection* connect_database();

// Escapes a UTF-8 text for a quoted SQL string on this connection.
std::string db_escape(db_connection* connection, std::string_view utf8);

// Replaces the connection's session by a new one opened with the same settings, in place:
// callers keep their pointer, the old session is closed (it leaves no connection behind on
// the server), and no other thread's unit can run in between. False, with the old session
// kept, when the new one cannot be opened or a unit relies on the current session (pinned).
bool db_reconnect(db_connection* connection);
