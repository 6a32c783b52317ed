#pragma once
// The signed-in account's own personnel table in the member client: read once by a worker
// when the profile window opens, while additions may already be asked for. An addition
// that comes first waits for it (bounded) instead of writing without a table.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct db_connection;

class own_staff_table_slot {
public:
    // The first value given stays (GBK; empty when the account has none).
    void set(const std::string& table);
    // The table once it is known; nullopt while not.
    std::optional<std::string> known() const;
    // Waits until the table is known, at most `timeout`; in a worker the wait also ends
    // when the worker is asked to stop. nullopt when it is still not known.
    std::optional<std::string> wait_for(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::optional<std::string> table_;
};

// Reads banquan of the signed-in account (by its id) into the slot; a failed read or a
// missing row gives the empty name, which no addition writes into.
void fetch_member_staff_table(db_connection* connection, std::int64_t account_id, own_staff_table_slot& slot);
