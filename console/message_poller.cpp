#include "message_poller.h"

#include "db/connection.h"
#include "db/transaction.h"
#include "db/sql_quote.h"
#include "records/attendance_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"
#include "text/text_utils.h"

namespace {

std::string read_text(const result_ptr& result, std::string_view column) {
    std::string value;
    db_read_field(result, column, value);
    return utf8_to_gbk(value);
}

}  // namespace

std::optional<shown_message> find_message_to_show(db_connection* connection,
                                                  const std::string& own_table,
                                                  const QDateTime& now) {
    if (own_table.empty())
        return std::nullopt;
    result_ptr result = db_query(connection, "select *from liuyan where shifoubobao='no'");
    const std::string today = format_date_time(now, dash_style, date_only);
    std::optional<shown_message> found;
    for (std::size_t row = 0, rows = db_row_count(result); row < rows; ++row, db_next_row(result)) {
        const std::string time = read_text(result, "shijian");
        if (text_before_separator(time, " ") != today || read_text(result, "banquan") != own_table)
            continue;
        shown_message message;
        db_read_field(result, "id", message.id);
        message.yy = read_text(result, "YY");
        message.time = time;
        message.text = read_text(result, "xiaoxi");
        found = std::move(message);
        break;
    }
    db_free_result(result);
    return found;
}

bool record_shown_message(db_connection* connection, const std::string& own_table,
                          const shown_message& message, const QDateTime& now) {
    const std::string copy_into_attendance =
        copy_message_statement(connection, message.yy, message.text, own_table, now);
    const std::string mark_shown = "UPDATE liuyan SET shifoubobao ='yes' WHERE id = " +
                                   sql_value(connection, std::to_string(message.id));
    return db_run_in_transaction(connection, {mark_shown, copy_into_attendance});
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
