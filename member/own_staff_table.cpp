/*
 * Holds the account's staff table name once a worker has read it. set keeps only the first value
 * and wakes every waiter, known reads it under the lock, and wait_for blocks until it is set, the
 * timeout passes or stop_requested() reports true. fetch_member_staff_table reads the name and
 * stores it through set.
 */
#include "own_staff_table.h"

#include "platform/workers.h"
#include "records/accounts.h"

#include <algorithm>

void own_staff_table_slot::set(const std::string& table) {
    {
        std::lock_guard lock(mutex_);
        if (table_)
            return;
        table_ = table;
    }
    // Waiters are notified after the lock is released, so a woken waiter can take the mutex at
    // once.
    changed_.notify_all();
}

std::optional<std::string> own_staff_table_slot::known() const {
    std::lock_guard lock(mutex_);
    return table_;
}

std::optional<std::string> own_staff_table_slot::wait_for(std::chrono::milliseconds timeout) const {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + timeout;
    // Short slices, so that a stop request is seen soon while the table is still unknown.
    constexpr auto slice = std::chrono::milliseconds(50);
    std::unique_lock lock(mutex_);
    while (!table_ && !stop_requested()) {
        const auto now = clock::now();
        if (now >= deadline)
            break;
        changed_.wait_until(lock, std::min(deadline, now + slice));
    }
    return table_;
}

void fetch_member_staff_table(db_connection* connection, std::int64_t account_id, own_staff_table_slot& slot) {
    slot.set(account_staff_table(connection, account_id));
}
