#include "message_poller.h"

#include "db/transaction.h"
#include "records/attendance.h"
#include "records/messages.h"
#include "text/date_time_text.h"
#include "text/text_utils.h"

std::optional<shown_message> find_message_to_show(db_connection* connection,
                                                  const std::string& own_table,
                                                  const QDateTime& now) {
    if (own_table.empty())
        return std::nullopt;
    const std::string today = format_date_time(now, dash_style, date_only);
    for (message_row& row : unread_messages(connection)) {
        if (text_before_separator(row.time, " ") != today || row.owner_table != own_table)
            continue;
        return shown_message{.id = row.id, .yy = std::move(row.yy), .time = std::move(row.time),
                             .text = std::move(row.text)};
    }
    return std::nullopt;
}

bool record_shown_message(db_connection* connection, const std::string& own_table,
                          const shown_message& message, const QDateTime& now) {
    return db_run_in_transaction(connection, {mark_message_shown_statement(message.id),
                                              copy_message_statement(connection, message.yy, message.text,
                                                                     own_table, now)});
}

std::optional<shown_message> poll_messages_once(db_connection* connection,
                                                const std::string& own_table,
                                                const QDateTime& now,
                                                const message_presenter& present) {
    std::optional<shown_message> message = find_message_to_show(connection, own_table, now);
    if (!message)
        return std::nullopt;
    if (present && !present(*message))
        return std::nullopt;
    // A failed record leaves the message unread: it is shown again at the next pass.
    record_shown_message(connection, own_table, *message, now);
    return message;
}

worker_ptr start_message_poller(db_connection* connection, std::string own_table,
                                message_presenter present, std::chrono::milliseconds interval) {
    return start_worker([connection, own_table = std::move(own_table), present = std::move(present),
                         interval] {
        do {
            poll_messages_once(connection, own_table, current_date_time(), present);
        } while (!stop_requested() && wait_or_stop(interval));
    });
}
