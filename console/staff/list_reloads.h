#pragma once
// How a list's commands have the lists reloaded once they changed records: the main
// window gives these when it builds them.

#include <functional>

struct list_reloads {
    std::function<void()> start_refresh;     // every list, in a refresh worker
    std::function<void()> reload_all_now;    // every list, on the GUI thread, before going on
    std::function<void()> reload_staff_now;  // the personnel and leavers lists, likewise
};
