#pragma once
// The background nickname updater: started by the first load of the staff lists, it
// runs for the rest of the run. Without end it walks the staff list, then (after a
// pause) the attendance list, then the resigned list, and pauses again; for every member of
// a list it asks the profile service for the nickname and, where the member's rows show
// another one, stores it and shows it. An empty answer changes nothing, and so does a
// nickname whose bytes are not UTF-8 text, which the log mentions once a cycle.
//
// Each pass copies the list's numbers and nicknames on the GUI thread and works on that
// copy off it; a nickname it stores is posted back and written into the rows that show the
// member's number at that moment. The pauses are a timer on the GUI thread. The exit's
// stop of every worker ends a pass at once (a request in flight is aborted); stop() keeps
// the next one from starting.

#include "models/report_model.h"
#include "signin/session.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>

struct nickname_updater_setup {
    std::chrono::milliseconds after_staff{1000};
    std::chrono::milliseconds after_attendance{1000};
    std::chrono::milliseconds after_resigned{10000};
    // Runs on the GUI thread once the three passes of a cycle are done (their nicknames
    // shown), before its last pause.
    std::function<void()> passes_done;
};

// The lists that the updater walks; a list that is gone counts as empty.
struct nickname_lists {
    QPointer<report_model> staff;
    QPointer<report_model> attendance;
    QPointer<report_model> resigned;
};

class nickname_updater : public QObject {
    Q_OBJECT
public:
    // Starts the first pass at once.
    nickname_updater(session signed_in, nickname_lists lists, nickname_updater_setup setup = {},
                     QObject* parent = nullptr);

    // No pass starts any more (the exit); one that runs is ended by the stop of every worker.
    void stop();

private:
    void run_pass(std::size_t list);
    void pass_ended(std::size_t list, bool go_on);

    session session_;
    nickname_lists lists_;
    nickname_updater_setup setup_;
    QTimer pause_;
    std::size_t next_ = 0;
    bool stopped_ = false;
    // Answers of this cycle whose nickname was not UTF-8 text, logged once at its end.
    std::size_t not_text_in_cycle_ = 0;
};
