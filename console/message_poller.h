#pragma once
// The console's side of the members' messages: every pass looks for an unread message
// addressed to this account that was left today, has it shown, marks that message as
// shown and copies its text into the member's attendance rows of today that belong to
// this account. Messages of earlier days are never shown and stay unread.

#include "platform/workers.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct db_connection;

// One message as shown in the pop-up; texts are GBK.
struct shown_message {
    std::int64_t id = 0;  // the message's id
    std::string yy;       // sender's YY number
    std::string time;     // shijian, whole
    std::string text;     // xiaoxi
};

// Shows a message; true when it was shown (only a shown message is marked).
using message_presenter = std::function<bool(const shown_message&)>;

// The next unread message addressed to `own_table` (a message whose owner is empty is
// addressed to an account whose table is empty): the oldest of today's; none when there
// is none or the query failed.
std::optional<shown_message> find_message_to_show(db_connection* connection, const std::string& own_table);

// Marks the message (by its id) as shown and writes its text into `消息留言` of the
// sender's attendance rows of the message's day (either date form) owned by `own_table`
// (none when it is empty), in one transaction; true when committed. The poller finds
// today's messages only, so these are today's rows, also when midnight passes between the
// finding and the record.
bool record_shown_message(db_connection* connection, const std::string& own_table, const shown_message& message);

// One pass: finds a message, presents it (an empty presenter counts as shown) and, when
// shown, records it. Gives the message that was shown.
std::optional<shown_message> poll_messages_once(db_connection* connection, const std::string& own_table,
                                                const message_presenter& present = {});

inline constexpr std::chrono::milliseconds message_poll_interval{15000};

// Starts the poller in a tracked worker: a pass at once, then one every `interval` until
// the worker is asked to stop. `present` runs in the worker.
worker_ptr start_message_poller(db_connection* connection, std::string own_table, message_presenter present,
                                std::chrono::milliseconds interval = message_poll_interval);
