#pragma once
// The small always-on-top window at the bottom right of the screen that shows one member's
// message. Touched only on the GUI thread.

#include "message_poller.h"

#include <QWidget>

class QLabel;

class message_popup : public QWidget {
    Q_OBJECT
public:
    message_popup();

    // Writes the message into the three labels.
    void set_message(const shown_message& message);
    // Moves the pop-up to the bottom right of the primary screen's available area.
    void place_message_popup();

private:
    QLabel* yy_label_;
    QLabel* time_label_;
    QLabel* text_label_;
};

// Shows the message: in the open pop-up (its texts replaced, not moved), or in a new one
// placed at the bottom right. On the GUI thread.
void show_message_popup(const shown_message& message);
// The open pop-up, or none (closing it destroys it).
message_popup* current_message_popup();
// A presenter for the poller, from its worker: hands the message to the GUI thread, which
// shows it in the pop-up, without waiting for that; false (nothing shown) once the poller
// was asked to stop.
bool present_in_popup(const shown_message& message);
