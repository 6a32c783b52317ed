#include "refresh.h"

#include <cctype>
#include <climits>

namespace {

void run_loaders(const std::vector<list_loader>& loaders, const session& signed_in) {
    for (const list_loader& load : loaders) {
        if (stop_requested())
            return;
        list_update update = load(signed_in);
        if (update && !try_run_on_gui_thread(update))
            return;
    }
}

}  // namespace

void list_refresher::add_loader(list_loader loader) {
    loaders_.push_back(std::move(loader));
}

worker_ptr list_refresher::start(const session& signed_in) const {
    // The worker gets its own copies: the window may go while it runs.
    return start_worker([loaders = loaders_, signed_in] { run_loaders(loaders, signed_in); });
}

list_loader list_refresher::combined() const {
    return [loaders = loaders_](const session& signed_in) -> list_update {
        std::vector<list_update> updates;
        for (const list_loader& load : loaders)
            if (list_update update = load(signed_in))
                updates.push_back(std::move(update));
        return [updates = std::move(updates)] {
            for (const list_update& update : updates)
                update();
        };
    };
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
