// The clock-in client: members check in, check out, ask for leave and leave messages.

#include "clockin_window.h"

#include "platform/workers.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    clockin_window window;
    window.show();
    window.init_clockin_window();
    int code = app.exec();
    stop_all_workers();
    return code;
}
