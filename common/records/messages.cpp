/*
 * Stores and reads rows of the liuyan message table. insert_message writes one message from quoted
 * values. unread_messages selects the unshown messages of one staff table on given days, oldest
 * first, and converts their texts to GBK. mark_message_shown_statement only builds the update, for
 * the caller to run inside its own transaction.
 */
#include "records/messages.h"

#include "db/connection.h"
#include "db/query_helpers.h"
#include "db/sql_quote.h"
#include "text/encoding.h"

#include <string_view>

namespace {

std::string read_text(const result_ptr& result, std::string_view column) {
    std::string value;
    db_read_field(result, column, value);
    // Fields arrive as UTF-8 and are converted to GBK, the form that message_row holds.
    return utf8_to_gbk(value);
}

}  // namespace

bool insert_message(db_connection* connection, const message_row& message) {
    auto value = [&](const std::string& gbk) { return sql_value(connection, gbk); };
    return db_execute(connection, "INSERT INTO " + sql_identifier(db_database_name(connection)) +
                                      ".`liuyan` (`YY`, `shijian`, `xiaoxi`, `shifoubobao`, `banquan`) VALUES (" +
                                      value(message.yy) + ", " + value(message.time) + ", " + value(message.text) +
                                      ", " + value(message.shown) + ", " + value(message.owner_table) + ");");
}

std::optional<bool> message_stored(db_connection* connection, std::uint64_t id) {
    return row_with_id_exists(connection, "liuyan", id);
}

std::vector<message_row> unread_messages(db_connection* connection, const std::string& owner_table,
                                         const std::vector<std::string>& days) {
    std::vector<message_row> messages;
    // With no day the condition would be an empty "()" and the statement invalid, so no query is
    // sent.
    if (days.empty())
        return messages;
    // The time is the day, a blank, the clock time.
    std::string left_on;
    for (const std::string& day : days)
        left_on += (left_on.empty() ? "" : " or ") + ("shijian LIKE " + sql_value(connection, day + " %"));
    result_ptr result = db_query(
        connection, "select *from liuyan where shifoubobao='no' and banquan=" + sql_value(connection, owner_table) +
                        " and (" + left_on + ") ORDER BY id");
    // The loop reads the row count once and moves the cursor with db_next_row after each row.
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        message_row& message = messages.emplace_back();
        db_read_field(result, "id", message.id);
        message.yy = read_text(result, "YY");
        message.time = read_text(result, "shijian");
        message.text = read_text(result, "xiaoxi");
        message.shown = read_text(result, "shifoubobao");
        message.owner_table = read_text(result, "banquan");
    }
    db_free_result(result);
    return messages;
}

std::string mark_message_shown_statement(std::int64_t id) {
    return "UPDATE liuyan SET shifoubobao ='yes' WHERE id = " + std::to_string(id);
}
