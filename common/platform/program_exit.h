#pragma once
// Ending the program: workers are asked to stop and given time to return (none is killed),
// then the program ends with `code`.

#include <chrono>

class program_database;

// On the GUI thread inside the event loop, the loop is left and QApplication::exec()
// returns `code`, so that main closes the windows and then the connection (end_of_main);
// the caller returns normally. Before the event loop runs (or without an application
// object) the process exits with `code` at once. From a worker, the ending is handed to
// the GUI thread and the calling worker is asked to stop; it should return soon after.
void end_program(int code = 0);

// The last step of a program's main, once its event loop has returned `code` and its windows
// are gone: every worker is asked to stop and waited for (at most `patience`), then the
// program's connection is closed, and `code` is returned. A worker that has not ended may
// still be using the connection and the program's statics: the process then ends at once
// with `code`, destroying neither under it.
int end_of_main(int code, program_database& database, std::chrono::milliseconds patience = std::chrono::seconds(10));
