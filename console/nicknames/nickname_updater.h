#pragma once
// The background nickname updater: one worker for the rest of the run, started by the
// first load of the personnel lists. Without end it walks the personnel list, then (after
// a pause) the attendance list, then the leavers list, and pauses again; for every member
// of a list it asks the profile service for the nickname and, where the member's rows
// show another one, stores it and shows it.
//
// The worker never touches a widget: each pass reads the list's numbers and nicknames on
// the GUI thread, works on that copy, and writes a nickname back there, into the rows that
// show the member's number at that moment. Asked to stop, its pauses wake and a request in
// flight is aborted.

#include "platform/workers.h"
#include "signin/session.h"
#include "ui/report_list.h"

#include <QPointer>

#include <chrono>
#include <functional>

struct nickname_updater_setup {
    std::chrono::milliseconds after_personnel{1000};
    std::chrono::milliseconds after_attendance{1000};
    std::chrono::milliseconds after_resigned{10000};
    // Runs in the worker once the three passes of a cycle are done, before its last pause.
    std::function<void()> passes_done;
};

// The lists that the updater walks; a list that is gone counts as empty.
struct nickname_lists {
    QPointer<report_model> personnel;
    QPointer<report_model> attendance;
    QPointer<report_model> resigned;
};

// Starts the updater in a tracked worker; stop it with stop_worker (or stop_all_workers).
worker_ptr start_nickname_updater(session signed_in, nickname_lists lists, nickname_updater_setup setup = {});
