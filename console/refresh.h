#pragma once
// Refreshing the lists. Each list gives the main window's refresher a loader; a refresh
// runs every loader off the GUI thread, in the order they were given. A loader queries in
// a background work and gives back what the GUI thread then does with the rows it read
// (plain data captured by value): widgets are touched only there.

#include "signin/session.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

class QObject;

using list_update = std::function<void()>;
using list_loader = std::function<list_update(const session&)>;

class list_refresher {
public:
    // Loaders are given on the GUI thread before the first refresh starts.
    void add_loader(list_loader loader);

    // Runs the loaders one after the other, each in a background work followed by its
    // update on the GUI thread, and returns at once; a loader starts once the update before
    // it has been shown. `done` runs on the GUI thread after the last update. Nothing more
    // runs once `context` (the window) is gone; asked to stop (the exit), the refresh skips
    // the loaders not yet run.
    void start(QObject* context, const session& signed_in, std::function<void()> done = {}) const;
    // One loader of every list, for a worker of the caller's: it runs the loaders one after
    // the other and gives one update that shows them all, in the same order.
    list_loader combined() const;

private:
    std::vector<list_loader> loaders_;
};

// The seconds between two automatic refreshes, from the interval box's text: its leading
// decimal number (after blanks and a sign), 0 when it starts with none.
int leading_integer(const std::string& text);
// An interval below one second would start refreshes without pause: it counts as 15. One
// longer than a timer can wait (about 24 days) is cut to that.
std::chrono::seconds auto_refresh_period(int seconds);
