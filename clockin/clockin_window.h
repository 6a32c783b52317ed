#pragma once
// The clock-in client's only window: a YY number box, a running clock, a message box and
// four buttons, each of which runs its action in a worker thread.

#include "clockin_actions.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QTimer;
struct db_connection;

class clockin_window : public QWidget {
public:
    explicit clockin_window(QWidget* parent = nullptr);

    // Connects to the database and starts the clock; without a connection, or on a
    // database that needs its upgrade, it says so and the window stays usable, with no clock
    // until an action finds the database again.
    void init_clockin_window();

private:
    void start_clock();
    void tick_clockin_clock();
    // Reads nothing from the window itself: the handlers capture the boxes' texts first.
    void start_action(std::function<clockin_messages(db_connection*)> action);

    QLineEdit* yy_box_ = nullptr;
    QLineEdit* clock_box_ = nullptr;
    QLineEdit* message_box_ = nullptr;
    QTimer* clock_ = nullptr;
};

// The program's connection; when there is none (the database was down, or needed its
// upgrade), one try to open it. None when that fails too; `failure` then says why (GBK).
db_connection* clockin_connection(std::string& failure);
