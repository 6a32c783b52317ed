/*
 * Holds one connection pointer under a mutex. open, close and the destructor all go through
 * replace, which swaps the pointer under the lock and closes the old connection only after the
 * lock is released.
 */
#include "db/program_database.h"

#include "db/connection.h"
#include "platform/workers.h"

program_database::~program_database() {
    close();
}

db_connection* program_database::connection() const {
    std::lock_guard lock(mutex_);
    return connection_;
}

db_connection* program_database::open() {
    db_connection* opened = connect_database();
    replace(opened);
    return opened;
}

void program_database::close() {
    replace(nullptr);
}

bool program_database::close_once_workers_end(std::chrono::milliseconds patience) {
    if (!stop_all_workers(patience))
        return false;
    close();
    return true;
}

void program_database::replace(db_connection* connection) {
    db_connection* old = nullptr;
    {
        std::lock_guard lock(mutex_);
        old = connection_;
        connection_ = connection;
    }
    db_close(old);
}
