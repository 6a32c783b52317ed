#include "refresh.h"

#include <cctype>
#include <climits>
#include <mutex>
#include <vector>

namespace {

std::mutex loaders_mutex;
std::vector<list_loader> loaders;

std::vector<list_loader> registered_loaders() {
    std::lock_guard lock(loaders_mutex);
    return loaders;
}

}  // namespace

void register_list_loader(list_loader loader) {
    std::lock_guard lock(loaders_mutex);
    loaders.push_back(std::move(loader));
}

void clear_list_loaders() {
    std::lock_guard lock(loaders_mutex);
    loaders.clear();
}

void refresh_lists(db_connection* connection) {
    for (const list_loader& load : registered_loaders()) {
        if (stop_requested())
            return;
        list_update update = load(connection);
        if (update && !try_run_on_gui_thread(update))
            return;
    }
}

worker_ptr start_refresh(db_connection* connection) {
    return start_worker([connection] { refresh_lists(connection); });
}

int leading_integer(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

std::chrono::seconds auto_refresh_period(int seconds) {
    if (seconds < 1)
        return std::chrono::seconds(15);
    // A timer counts milliseconds in an int: about 24 days is the longest it can wait.
    constexpr int longest = INT_MAX / 1000;
    return std::chrono::seconds(seconds > longest ? longest : seconds);
}
