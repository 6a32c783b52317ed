// The clock-in client: members check in, check out, ask for leave and leave messages.

#include "clockin_window.h"

#include "db/program_database.h"
#include "platform/logging.h"
#include "platform/program_exit.h"

#include <QApplication>

#include <chrono>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    use_program_log_format();
    // The kiosk's one connection: opened at the start (or by the first action once the
    // database is back); closed last, after every worker has ended.
    program_database database;
    int code = 0;
    {
        clockin_window window(database);
        window.show();
        window.init_clockin_window();
        code = app.exec();
    }
    // Every statement of a worker times out, so they all end; the connection closes only
    // then.
    return end_of_main(code, database, std::chrono::seconds(60));
}
