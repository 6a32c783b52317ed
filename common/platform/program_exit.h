#pragma once
// Ending the program: workers are asked to stop and given time to return (none is killed),
// then the program ends with `code`.
//
// On the GUI thread inside the event loop, the loop is left and QApplication::exec()
// returns `code`, so windows and the connection close in the usual order; the caller
// returns normally. Before the event loop runs (or without an application object) the
// process exits with `code` at once. From a worker, the ending is handed to the GUI thread
// and the calling worker is asked to stop; it should return soon after.
void end_program(int code = 0);
