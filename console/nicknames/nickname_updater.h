#pragma once
// The background nickname updater: started by the first load of the personnel lists, it
// runs for the rest of the run. Without end it walks the personnel list, then (after a
// pause) the attendance list, then the leavers list, and pauses again; for every member of
// a list it asks the profile service for the nickname and, where the member's rows show
// another one, stores it and shows it.
//
// Each pass copies the list's numbers and nicknames on the GUI thread and works on that
// copy off it; a nickname it stores is posted back and written into the rows that show the
// member's number at that moment. The pauses are a timer on the GUI thread. The exit's
// stop of every worker ends a pass at once (a request in flight is aborted); stop() keeps
// the next one from starting.

#include "signin/session.h"
#include "ui/report_list.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <functional>

struct nickname_updater_setup {
    std::chrono::milliseconds after_personnel{1000};
    std::chrono::milliseconds after_attendance{1000};
    std::chrono::milliseconds after_resigned{10000};
    // Runs on the GUI thread once the three passes of a cycle are done (their nicknames
    // shown), before its last pause.
    std::function<void()> passes_done;
};

// The lists that the updater walks; a list that is gone counts as empty.
struct nickname_lists {
    QPointer<report_model> personnel;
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
};
