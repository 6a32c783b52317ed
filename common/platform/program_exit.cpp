/*
 * Ends the program in the way that fits the calling thread and the running event loop. At the end
 * of main, the connection is closed only once the workers have ended.
 */
#include "platform/program_exit.h"

#include "db/program_database.h"
#include "platform/workers.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

void end_program(int code) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app && !is_gui_thread()) {
        QMetaObject::invokeMethod(
            app, [code] { end_program(code); }, Qt::QueuedConnection);
        stop_all_workers(std::chrono::milliseconds(0));  // asks; waits for none
        return;
    }
    stop_all_workers();
    if (app && QThread::currentThread()->loopLevel() > 0) {
        QCoreApplication::exit(code);
        return;
    }
    std::exit(code);
}

int end_of_main(int code, program_database& database, std::chrono::milliseconds patience) {
    if (!database.close_once_workers_end(patience)) {
        std::fflush(nullptr);
        // _Exit runs no destructors or atexit handlers, so the streams are flushed first.
        std::_Exit(code);
    }
    return code;
}
