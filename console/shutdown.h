#pragma once
// The orderly end of the console once its main window goes.

#include <cstdint>

struct db_connection;

// Asks every worker to stop and waits for them, marks the account "离线" and closes the
// connection. A worker that has not ended in time may still use the connection, so it is
// then left open for the process's end. True when every worker has ended.
bool shut_down_console(db_connection* connection, std::int64_t account_id);
