#pragma once
// A named lock of the server (GET_LOCK), so that a unit of work of this program and the
// same unit of another program, on this computer or another, run one after the other.
//
// A server lock belongs to the session, which all threads of a program share, and a
// session takes its own lock again without waiting: so the holder also holds the
// connection's lock, and the program's other threads wait for the unit as they wait for any
// unit of the connection. Hold it around one short unit only, never across a message box.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct db_connection;
class db_session_pin;

class server_lock {
public:
    enum class failure {
        none,
        busy,        // another session held it all the time allowed
        unanswered,  // the server did not answer: the connection is lost
        refused,     // the server would not take it
        stopped,     // the worker was asked to stop while it waited
    };
    struct attempt {
        std::unique_ptr<server_lock> lock;  // none when not taken
        failure why = failure::none;
    };

    // Takes the lock of `key` (UTF-8) among the locks of `kind` (a short ASCII word) in the
    // connection's database. The server is asked again and again without waiting inside it
    // (a wait there would hold the connection that the program's threads share), for at
    // most `patience`.
    static attempt acquire(db_connection* connection, std::string_view kind, std::string_view key,
                           std::chrono::milliseconds patience);
    // The server's name of that lock (at most 64 characters, whatever the key).
    static std::string server_name(db_connection* connection, std::string_view kind, std::string_view key);

    ~server_lock();  // releases it
    server_lock(const server_lock&) = delete;
    server_lock& operator=(const server_lock&) = delete;

private:
    server_lock(db_connection* connection, std::string name, std::unique_lock<std::recursive_mutex> unit);

    db_connection* connection_;
    std::string name_;
    std::unique_lock<std::recursive_mutex> unit_;
    // The lock lives in this session: while it is held the connection is not silently
    // replaced by a new session, which would not hold it.
    std::unique_ptr<db_session_pin> same_session_;
};
