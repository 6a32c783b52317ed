/*
 * Stores a member's message for the administrators of the first staff table that lists the YY
 * number. The search stops at that table. An unknown member, a departed one or an empty message is
 * refused before anything is written. The insert runs in a confirmed transaction that records the
 * new row's id. If the answer to COMMIT is lost, that id lets a new session check whether the
 * message is there.
 */
#include "clockin_actions.h"
#include "member_lookup.h"

#include "db/lost_commit.h"
#include "db/query_helpers.h"
#include "platform/logging.h"
#include "records/messages.h"
#include "records/staff_rows.h"
#include "text/date_time_text.h"
#include "text/encoding.h"

#include <cstdint>
#include <optional>

clockin_messages leave_message(db_connection* connection, const std::string& yy, const std::string& message) {
    const QDateTime now = current_date_time();
    // The message goes to the first account that lists the member.
    std::optional<std::string> table;
    std::string status;
    const member_search search =
        find_member_table(connection, yy, [&](const std::string& found_in, const staff_row& member) {
            table = found_in;
            status = member.status;
            // Returning false ends find_member_table's search after the first table found.
            return false;
        });
    if (search == member_search::failed) {
        qCWarning(log_clockin, "message failed: the staff tables could not all be searched for the member");
        return {"留言失败！"_gbk};
    }
    if (!table) {
        qCWarning(log_clockin, "message: no staff table holds the YY number");
        return {"用户不存在！"_gbk};
    }
    if (status == "离职")
        return {"离职人员不能发消息！"_gbk};
    // The text is checked last, so an unknown or departed YY number gets its own answer even when
    // the box is empty.
    if (message.empty())
        return {"请先添加留言消息！"_gbk};
    // Should the answer to the INSERT's COMMIT be lost, a new session looks for the message
    // of its own id before the kiosk says anything.
    std::optional<std::uint64_t> added;
    const transaction_end end = db_transaction_confirmed(
        connection,
        [&] {
            if (!insert_message(
                    connection,
                    {.yy = yy, .time = message_time_text(now), .text = message, .shown = "no", .owner_table = *table}))
                return false;
            // The id is read right after the insert, on the same session inside the transaction.
            added = last_insert_id(connection);
            return true;
        },
        [&]() -> std::optional<bool> { return added ? message_stored(connection, *added) : std::nullopt; });
    if (end == transaction_end::committed)
        return {"留言成功！"_gbk};
    // Both failures give the member the same text; only the log line differs.
    qCWarning(log_clockin,
              end == transaction_end::rolled_back
                  ? "message failed: the message was not stored"
                  : "message failed: the answer to its COMMIT was lost, and whether it was stored is not known");
    return {"留言失败！"_gbk};
}
