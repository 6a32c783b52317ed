#pragma once
// A COMMIT whose answer never came: the server may have written the change and then lost
// the line, or never have seen the COMMIT. Saying "failed" of a change that is stored is as
// wrong as saying "done" of one that is not, so the writer looks again, on a new session,
// before it reports.

#include "db/transaction.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct db_connection;

// Whether a change is there: true or false once looked at; none when the look failed.
using change_look = std::function<std::optional<bool>()>;

// Opens the connection's session afresh, makes sure that the session which lost the answer
// (`lost_session`, its db_session_id while the transaction ran) writes nothing any more (the
// server ends it, and its end is waited for: a COMMIT still on its way must not land after
// the look), then runs `look` on the new session under the connection's lock. None when the
// session cannot be opened again, the lost one does not end, or `look` cannot tell. The
// caller holds no session pin (db_reconnect would refuse).
std::optional<bool> db_look_after_lost_commit(db_connection* connection, std::uint64_t lost_session,
                                              const change_look& look);

// db_transaction whose lost COMMIT answer is looked into: committed when `is_there` finds
// the change, rolled_back when it finds it missing, commit_unconfirmed only when no look
// could be made.
transaction_end db_transaction_confirmed(db_connection* connection, const std::function<bool()>& unit,
                                         const change_look& is_there);
// The same for a list of statements.
transaction_end db_transaction_confirmed(db_connection* connection, const std::vector<std::string>& statements,
                                         const change_look& is_there);
