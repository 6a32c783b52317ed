#pragma once
// The clock-in client's only window: a YY number box, a running clock, a message box and
// four buttons, each of which runs its action in a worker thread.

#include "clockin_actions.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QTimer;
struct db_connection;

class clockin_window : public QWidget {
public:
    explicit clockin_window(QWidget* parent = nullptr);

    // Connects to the database and starts the clock; without a connection it says so and
    // the window stays usable, with no clock.
    void init_clockin_window();

private:
    void tick_clockin_clock();
    // Reads nothing from the window itself: the handlers capture the boxes' texts first.
    void start_action(std::function<clockin_messages(db_connection*)> action);

    db_connection* connection_ = nullptr;
    QLineEdit* yy_box_ = nullptr;
    QLineEdit* clock_box_ = nullptr;
    QLineEdit* message_box_ = nullptr;
    QTimer* clock_ = nullptr;
};
