#include "platform/delay.h"

#include "platform/workers.h"

#include <chrono>

namespace {

double milliseconds_per_unit(int unit) {
    switch (unit) {
    case 1:
        return 1000.0;
    case 2:
        return 60000.0;
    case 3:
        return 3600000.0;
    default:
        return 1.0;
    }
}

}  // namespace

bool delay_with_events(std::int64_t amount, int unit) {
    // In double, so that a large amount of hours cannot overflow on the way; a century is
    // more than any caller waits.
    double milliseconds = static_cast<double>(amount) * milliseconds_per_unit(unit);
    constexpr double longest = 100.0 * 365 * 24 * 3600000.0;
    if (milliseconds > longest)
        milliseconds = longest;
    return wait_or_stop(std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds)));
}
