#pragma once
// How a list's commands have the lists reloaded once they changed records: the main
// window gives these when it builds them.

#include "lists/refresh.h"

#include <functional>

struct list_reloads {
    std::function<void()> start_refresh;  // every list, in a refresh worker
    // Loaders for a command's own worker, taken on the GUI thread as the command starts:
    // they read in the worker, and what they give back shows the rows on the GUI thread.
    std::function<list_loader()> all_lists;    // every list
    std::function<list_loader()> staff_lists;  // the staff and resigned lists
};
