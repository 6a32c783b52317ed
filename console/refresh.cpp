/*
 * Runs the list loaders as a chain of background works. run_from hands loader `next` to
 * run_in_background, applies the update it returns on the GUI thread, and then calls itself for
 * the next index, so each loader waits for the previous update. combined folds every loader into
 * one that runs them in turn and returns a single update. The free functions turn the interval
 * box's text into a bounded refresh period.
 */
#include "refresh.h"

#include "platform/background.h"

#include <QPointer>

#include <cctype>
#include <climits>
#include <memory>
#include <utility>

namespace {

struct loaded {
    list_update update;
    bool stopped = false;  // the program asked the work to stop: no further loader
};

void run_from(std::shared_ptr<const std::vector<list_loader>> loaders, std::size_t next,
              const QPointer<QObject>& context, const session& signed_in, std::function<void()> done) {
    // The chain ends when the index passes the last loader or the context object is gone; `done`
    // runs only while the context still exists.
    if (next >= loaders->size() || !context) {
        if (done && context)
            done();
        return;
    }
    run_in_background(
        context.data(),
        [loaders, next, signed_in] {
            loaded result;
            // Stop is checked both before and after the query: a stop asked before it skips the
            // query, and one asked during it still lets this update show.
            if (!stop_requested())
                result.update = (*loaders)[next](signed_in);
            result.stopped = stop_requested();
            return result;
        },
        [loaders, next, context, signed_in, done = std::move(done)](loaded result) mutable {
            if (result.update)
                result.update();
            // A stop moves `next` to the end, so the call below gets size + 1 and only `done`
            // runs. With 3 loaders and a stop during loader 0, the next call is run_from(…, 4, …).
            if (result.stopped)
                next = loaders->size();
            run_from(loaders, next + 1, context, signed_in, std::move(done));
        });
}

}  // namespace

void list_refresher::add_loader(list_loader loader) {
    loaders_.push_back(std::move(loader));
}

void list_refresher::start(QObject* context, const session& signed_in, std::function<void()> done) const {
    // The refresh gets its own copies: loaders may be added while it runs.
    run_from(std::make_shared<const std::vector<list_loader>>(loaders_), 0, context, signed_in, std::move(done));
}

list_loader list_refresher::combined() const {
    // The lambda captures the loaders as they are at this call, so loaders added later are not
    // part of it; loaders that return no update are left out.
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

// For "  -42s" this skips the blanks, reads the minus sign, stops at 's' and returns -42; for
// "abc" it returns 0.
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
        // The check runs after every digit, so a long run of digits returns INT_MAX or INT_MIN
        // before the long long can overflow.
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

// For example, 0 or -5 gives 15 seconds, and 3000000 gives INT_MAX / 1000, which is 2147483.
std::chrono::seconds auto_refresh_period(int seconds) {
    if (seconds < 1)
        return std::chrono::seconds(15);
    // A timer counts milliseconds in an int: about 24 days is the longest it can wait.
    constexpr int longest = INT_MAX / 1000;
    return std::chrono::seconds(seconds > longest ? longest : seconds);
}
