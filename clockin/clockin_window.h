#pragma once
// The clock-in client's only window: a YY number box, a running clock, a message box and
// four buttons, each of which runs its action in a worker thread. A worker shows its own
// messages (a box blocks only that worker) and hands nothing back but the start of the
// clock, which it posts to the window.

#include "clockin_actions.h"

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QTimer;
class program_database;
struct db_connection;
struct session;

class clockin_window : public QWidget {
public:
    // `database` (the program's, owned by its main) outlives the window and its workers.
    explicit clockin_window(program_database& database, QWidget* parent = nullptr);

    // Connects to the database and starts the clock; without a connection, or on a
    // database that needs its upgrade, it says so and the window stays usable, with no clock
    // until an action finds the database again.
    void init_clockin_window();

private:
    void start_clock();
    void tick_clockin_clock();
    // Reads nothing from the window itself: the handlers capture the boxes' texts first.
    // The action works on the kiosk's session: the connection alone, no account.
    void start_action(std::function<clockin_messages(const session&)> action);

    program_database& database_;
    QLineEdit* yy_box_ = nullptr;
    QLineEdit* clock_box_ = nullptr;
    QLineEdit* message_box_ = nullptr;
    QTimer* clock_ = nullptr;
};

// The program's connection; when there is none (the database was down, or needed its
// upgrade), one try to open it into `database`. None when that fails too; `failure` then
// says why (GBK).
db_connection* clockin_connection(program_database& database, std::string& failure);
