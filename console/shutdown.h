#pragma once
// The orderly end of the console once its main window goes.

#include <cstdint>

struct db_connection;

// Asks every other worker to stop and waits for them, then marks the account "离线". The
// connection stays open: the program's main closes it once the event loop has ended. True
// when every other worker has ended. Run it off the GUI thread where the window is to go on
// painting meanwhile.
bool shut_down_console(db_connection* connection, std::int64_t account_id);
