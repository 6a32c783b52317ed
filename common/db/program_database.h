#pragma once
// The owner of a program's one connection. The program's main holds it and hands it to the
// window that opens the connection at the start; every window, command and worker after
// that is given the connection itself, in the session (signin/session.h). The connection is
// closed when another one takes its place and at the program's end, once no worker can use
// it any more.

#include <chrono>
#include <mutex>

struct db_connection;

class program_database {
public:
    program_database() = default;
    ~program_database();  // closes the connection held
    program_database(const program_database&) = delete;
    program_database& operator=(const program_database&) = delete;

    // The connection held, or none. Any thread.
    db_connection* connection() const;
    // Opens a connection with the settings of connection.ini (connect_database) and holds it
    // in place of the one held before, which is closed: nothing may use that one any more.
    // The new connection, or none when it cannot be opened.
    db_connection* open();
    // Closes the connection held; none afterwards.
    void close();
    // The end of the program: every worker is asked to stop and waited for (at most
    // `patience`), then the connection is closed. A worker that has not ended may still be
    // using it: it is then left open, and false returned.
    bool close_once_workers_end(std::chrono::milliseconds patience = std::chrono::seconds(10));

private:
    void replace(db_connection* connection);

    mutable std::mutex mutex_;
    db_connection* connection_ = nullptr;
};
