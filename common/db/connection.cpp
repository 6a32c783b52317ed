#include "db/connection.h"

#include "db/connection_settings.h"
#include "db/server_address.h"

#include <mysql.h>
#include <poll.h>

#include <algorithm>
#include <optional>

struct db_connection {
    MYSQL* handle = nullptr;
    std::recursive_mutex mutex;
    std::string host, user, password, database;
    unsigned port = 0;
};

namespace {

MYSQL* open_handle(const std::string& host, const std::string& user, const std::string& password,
                   const std::string& database, unsigned port) {
    MYSQL* handle = mysql_init(nullptr);
    if (!handle)
        return nullptr;
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    unsigned connect_timeout = 10;
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &connect_timeout);
    auto absent_if_empty = [](const std::string& text) { return text.empty() ? nullptr : text.c_str(); };
    if (!mysql_real_connect(handle, absent_if_empty(host), absent_if_empty(user),
                            absent_if_empty(password), absent_if_empty(database), port, nullptr, 0)) {
        mysql_close(handle);
        return nullptr;
    }
    return handle;
}

// A connection that the server closed while it was idle shows up as a readable socket
// (end of file, or the server's farewell packet) before we have sent anything.
bool closed_by_server(MYSQL* handle) {
    pollfd watch{};
    watch.fd = static_cast<int>(mysql_get_socket(handle));
    watch.events = POLLIN;
    if (watch.fd < 0)
        return true;
    return poll(&watch, 1, 0) > 0;
}

// Reopens the connection once when the server closed it while it was idle. A statement
// that failed after it was sent is never sent again: it may have run.
void reopen_if_closed(db_connection* connection) {
    if (connection->handle && !closed_by_server(connection->handle))
        return;
    if (connection->handle)
        mysql_close(connection->handle);
    connection->handle = open_handle(connection->host, connection->user, connection->password,
                                     connection->database, connection->port);
}

const std::vector<std::string>* current_row(const result_ptr& result) {
    if (!result || result->rows.empty())
        return nullptr;
    return &result->rows[std::min(result->cursor, result->rows.size() - 1)];
}

std::optional<std::size_t> column_index(const result_ptr& result, std::string_view column) {
    if (!result)
        return std::nullopt;
    auto found = std::find(result->columns.begin(), result->columns.end(), column);
    if (found == result->columns.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - result->columns.begin());
}

std::int64_t leading_number(const std::string& text) {
    try {
        return std::stoll(text);
    } catch (...) {
        return 0;
    }
}

struct program_connection_slot {
    std::mutex mutex;
    db_connection* current = nullptr;
    // Replaced connections stay open: a thread may still be using one.
    std::vector<db_connection*> retired;
};

program_connection_slot& slot() {
    static program_connection_slot instance;
    return instance;
}

}  // namespace

db_connection* db_open(const std::string& host, const std::string& user,
                       const std::string& password, const std::string& database, unsigned port) {
    MYSQL* handle = open_handle(host, user, password, database, port);
    if (!handle)
        return nullptr;
    auto* connection = new db_connection;
    connection->handle = handle;
    connection->host = host;
    connection->user = user;
    connection->password = password;
    connection->database = database;
    connection->port = port;
    return connection;
}

void db_close(db_connection* connection) {
    if (!connection)
        return;
    {
        std::lock_guard lock(connection->mutex);
        if (connection->handle)
            mysql_close(connection->handle);
        connection->handle = nullptr;
    }
    auto& program = slot();
    {
        std::lock_guard lock(program.mutex);
        if (program.current == connection)
            program.current = nullptr;
    }
    delete connection;
}

std::unique_lock<std::recursive_mutex> db_lock(db_connection* connection) {
    if (!connection)
        return {};
    return std::unique_lock(connection->mutex);
}

bool db_execute(db_connection* connection, std::string_view statement) {
    if (!connection)
        return false;
    std::lock_guard lock(connection->mutex);
    reopen_if_closed(connection);
    if (!connection->handle)
        return false;
    return mysql_real_query(connection->handle, statement.data(), statement.size()) == 0;
}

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

result_ptr db_query(db_connection* connection, std::string_view statement) {
    auto unit = db_lock(connection);
    if (!db_execute(connection, statement))
        return nullptr;
    return db_store_result(connection);
}

std::uint64_t db_affected_rows(db_connection* connection) {
    if (!connection)
        return 0;
    std::lock_guard lock(connection->mutex);
    if (!connection->handle)
        return 0;
    auto rows = mysql_affected_rows(connection->handle);
    return rows == static_cast<my_ulonglong>(-1) ? 0 : rows;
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

bool db_read_field_at(const result_ptr& result, std::size_t index, std::int64_t& target) {
    std::string text;
    if (!db_read_field_at(result, index, text))
        return false;
    target = leading_number(text);
    return true;
}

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

std::string db_database_name(db_connection* connection) {
    return connection ? connection->database : std::string();
}

std::string db_escape(db_connection* connection, std::string_view utf8) {
    std::string escaped(utf8.size() * 2 + 1, '\0');
    unsigned long length;
    auto unit = db_lock(connection);
    if (connection && connection->handle) {
        length = mysql_real_escape_string(connection->handle, escaped.data(), utf8.data(), utf8.size());
    } else {
        // No connection to ask: the escaping that holds for any ASCII-compatible
        // character set (UTF-8 included).
        length = mysql_escape_string(escaped.data(), utf8.data(), utf8.size());
    }
    escaped.resize(length);
    return escaped;
}

db_connection* program_connection() {
    auto& program = slot();
    std::lock_guard lock(program.mutex);
    return program.current;
}

db_connection* connect_database() {
    const connection_settings settings = active_connection_settings();
    // The code holds no password: without one in connection.ini there is no connection.
    db_connection* opened = settings.password.empty() ? nullptr : db_open(settings.host, settings.user, settings.password,
                                    settings.database, settings.port);
    auto& program = slot();
    std::lock_guard lock(program.mutex);
    if (program.current)
        program.retired.push_back(program.current);
    program.current = opened;
    return opened;
}
