// The clock-in client: members check in, check out, ask for leave and leave messages.

#include "clockin_window.h"

#include "platform/logging.h"
#include "platform/workers.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    use_program_log_format();
    clockin_window window;
    window.show();
    window.init_clockin_window();
    const int code = app.exec();
    // Every statement of a worker times out, so they all end; the process ends only then.
    // Should one still run after that, the process ends without destroying its static
    // objects under it.
    if (!stop_all_workers(std::chrono::seconds(60))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
