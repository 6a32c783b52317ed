#include "message_poller.h"

#include "db/transaction.h"
#include "records/attendance.h"
#include "records/messages.h"
#include "text/date_time_text.h"
#include "text/text_utils.h"

namespace {

// The day a message was left, from its time "yyyy-MM-dd hh:mm:ss"; invalid when the text
// holds no such date.
QDateTime day_of_message(const shown_message& message) {
    const QDate day = QDate::fromString(QString::fromStdString(text_before_separator(message.time, " ")),
                                        QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? QDateTime(day, QTime(12, 0)) : QDateTime();
}

}  // namespace

std::optional<shown_message> find_message_to_show(db_connection* connection, const std::string& own_table) {
    const std::string today = format_date_time(current_date_time(), dash_style, date_only);
    std::optional<message_row> chosen;
    for (message_row& row : unread_messages(connection, own_table, {today})) {
        // The server's comparisons ignore case and end blanks; the day must be today's,
        // to the character.
        if (row.owner_table == own_table && text_before_separator(row.time, " ") == today) {
            chosen = std::move(row);
            break;
        }
    }
    if (!chosen)
        return std::nullopt;
    return shown_message{.id = chosen->id,
                         .yy = std::move(chosen->yy),
                         .time = std::move(chosen->time),
                         .text = std::move(chosen->text)};
}

bool record_shown_message(db_connection* connection, const std::string& own_table, const shown_message& message) {
    std::vector<std::string> statements = {mark_message_shown_statement(message.id)};
    // An account without a staff table owns no attendance rows: rows owned by no table are
    // nobody's to write into.
    if (const QDateTime day = day_of_message(message); day.isValid() && !own_table.empty())
        statements.push_back(copy_message_statement(connection, message.yy, message.text, own_table, day));
    return db_run_in_transaction(connection, statements);
}

std::optional<shown_message> poll_messages_once(db_connection* connection, const std::string& own_table,
                                                const message_presenter& present) {
    std::optional<shown_message> message = find_message_to_show(connection, own_table);
    if (!message)
        return std::nullopt;
    if (present && !present(*message))
        return std::nullopt;
    // A failed record leaves the message unread: it is shown again at the next pass.
    record_shown_message(connection, own_table, *message);
    return message;
}

worker_ptr start_message_poller(db_connection* connection, std::string own_table, message_presenter present,
                                std::chrono::milliseconds interval) {
    return start_worker([connection, own_table = std::move(own_table), present = std::move(present), interval] {
        do {
            poll_messages_once(connection, own_table, present);
        } while (!stop_requested() && wait_or_stop(interval));
    });
}
