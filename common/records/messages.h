#pragma once
// The members' messages to the administrators: the clock-in client leaves them, the
// console's poller shows each once. Texts are GBK, as the program holds them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct db_connection;

struct message_row {
    std::int64_t id = 0;      // id, given by the server
    std::string yy;           // YY: the sender's number, as typed
    std::string time;         // shijian: "yyyy-MM-dd hh:mm:ss"
    std::string text;         // xiaoxi
    std::string shown;        // shifoubobao: "no" until shown, then "yes"
    std::string owner_table;  // banquan: the addressed account's staff table
};

// Adds the message (its id is the server's to give); true when the server took it.
bool insert_message(db_connection* connection, const message_row& message);
// Whether the message `id` is stored (last_insert_id of db/query_helpers.h gives the id of
// the one just added). None when the query fails.
std::optional<bool> message_stored(db_connection* connection, std::uint64_t id);

// The messages not shown yet that are addressed to `owner_table` and were left on one of
// `days` ("yyyy-MM-dd"), oldest first; empty when the query fails.
std::vector<message_row> unread_messages(db_connection* connection, const std::string& owner_table,
                                         const std::vector<std::string>& days);

// The statement that marks the message `id` as shown, for a transaction of the caller's.
std::string mark_message_shown_statement(std::int64_t id);
