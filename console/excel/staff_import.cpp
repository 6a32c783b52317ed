#include "excel/staff_import.h"

#include "db/connection.h"
#include "db/lost_commit.h"
#include "db/query_helpers.h"
#include "db/server_lock.h"
#include "platform/logging.h"
#include "platform/workers.h"
#include "records/staff_row_writes.h"
#include "staff/staff_columns.h"
#include "text/encoding.h"

#include <chrono>
#include <optional>
#include <span>

namespace {

// How long a batch waits while another console's import stores a batch into the table.
constexpr std::chrono::seconds import_lock_patience(60);

// How one unit of the import (a batch, or a member stored alone) ended.
enum class unit_end {
    stored,       // `stored` of its members are in the table
    refused,      // rolled back: the server refused a statement; the session goes on
    lost,         // rolled back, or not begun: the connection was lost
    not_stored,   // its COMMIT got no answer; on a new session nothing of it was found
    unconfirmed,  // its COMMIT got no answer, and no new session could look
    not_locked,   // another import held the table all the time allowed, or the server refused
    stopped,      // the program asked the worker to stop while it waited for the lock
};

struct unit_result {
    unit_end end = unit_end::stored;
    std::size_t stored = 0;
};

server_lock::attempt lock_table(const session& signed_in) {
    return server_lock::acquire(signed_in.connection, "import", gbk_to_utf8(signed_in.own_staff_table),
                                import_lock_patience);
}

unit_end unit_end_of(server_lock::failure why) {
    switch (why) {
    case server_lock::failure::unanswered:
        return unit_end::lost;
    case server_lock::failure::stopped:
        return unit_end::stopped;
    default:
        return unit_end::not_locked;
    }
}

// The members as one transaction under the table's import lock.
unit_result store_unit(const session& signed_in, std::span<const staff_row> members) {
    db_connection* connection = signed_in.connection;
    std::vector<imported_member_before> found_before;
    std::uint64_t unit_session = 0;
    transaction_end end = transaction_end::rolled_back;
    bool lost = false;
    {
        server_lock::attempt locked = lock_table(signed_in);
        if (!locked.lock)
            return {unit_end_of(locked.why)};
        unit_session = db_session_id(connection);
        end = store_imported_member_rows(connection, signed_in.own_staff_table, members, &found_before);
        // The lock holds the connection: no other thread's statement came in between.
        lost = end == transaction_end::rolled_back && db_last_failure(connection) == db_failure::unanswered;
    }
    switch (end) {
    case transaction_end::committed:
        return {unit_end::stored, members.size()};
    case transaction_end::rolled_back:
        return {lost ? unit_end::lost : unit_end::refused};
    case transaction_end::commit_unconfirmed:
        break;
    }
    std::size_t found = 0;
    const std::optional<bool> looked =
        db_look_after_lost_commit(connection, unit_session, [&]() -> std::optional<bool> {
            // No other import changes the table while it is counted.
            server_lock::attempt locked = lock_table(signed_in);
            if (!locked.lock)
                return std::nullopt;
            const std::optional<std::size_t> counted =
                imported_members_found(connection, signed_in.own_staff_table, members, found_before);
            if (!counted)
                return std::nullopt;
            found = *counted;
            return found > 0;
        });
    if (!looked)
        return {unit_end::unconfirmed};
    return found > 0 ? unit_result{unit_end::stored, found} : unit_result{unit_end::not_stored};
}

// The store of the rows in batches, and how many it stored so far.
class import_run {
public:
    explicit import_run(const session& signed_in) : session_(signed_in) {}

    enum class next { go_on, again, stop };

    // A batch; one that the server refuses is stored member by member.
    next store_batch(std::span<const staff_row> batch) {
        const unit_result result = store_unit(session_, batch);
        if (result.end != unit_end::refused)
            return settle(result);
        answered();
        for (std::size_t i = 0; i < batch.size();) {
            if (stop_requested()) {
                outcome.stopped = true;
                return next::stop;
            }
            const unit_result alone = store_unit(session_, batch.subspan(i, 1));
            if (alone.end == unit_end::refused) {
                answered();
                ++i;
                continue;
            }
            switch (settle(alone)) {
            case next::go_on:
                ++i;
                break;
            case next::again:
                break;
            case next::stop:
                return next::stop;
            }
        }
        return next::go_on;
    }

    // The longest statement the server takes; none when the server does not say even on a
    // connection opened again: the import cannot go on, as after any lost connection.
    std::optional<std::size_t> statement_bytes() {
        for (;;) {
            if (const std::optional<std::size_t> bytes = max_statement_bytes(session_.connection)) {
                answered();
                return bytes;
            }
            if (!reopen())
                return std::nullopt;
        }
    }

    import_outcome outcome;

private:
    next settle(const unit_result& result) {
        switch (result.end) {
        case unit_end::stored:
            outcome.stored += result.stored;
            answered();
            return next::go_on;
        case unit_end::refused:  // handled by the caller
            return next::go_on;
        case unit_end::lost:
            return reopen() ? next::again : next::stop;
        case unit_end::not_stored:
            // The look opened a new session already; the unit may be stored on it.
            return opened_again() ? next::again : next::stop;
        case unit_end::unconfirmed:
            qCWarning(log_console, "import: the connection was lost and could not be opened again");
            return next::stop;
        case unit_end::not_locked:
            qCWarning(log_console,
                      "import: the table's import lock was not taken: another import held it %lld s, "
                      "or the server refused it",
                      static_cast<long long>(import_lock_patience.count()));
            return next::stop;
        case unit_end::stopped:
            outcome.stopped = true;
            return next::stop;
        }
        return next::stop;
    }

    // After a lost connection: true when a new session is open and the unit may be tried
    // again. A server that takes connections but answers nothing would otherwise cost a
    // time-out per unit: a connection lost again at once ends the import. Without a session
    // at all, the statement's own try to open one again (db_execute does that once the
    // server has dropped an idle connection) has failed already: a second try would only
    // make the user wait out another connect time-out.
    bool reopen() {
        if (reopened_ || db_session_id(session_.connection) == 0 || !db_reconnect(session_.connection)) {
            qCWarning(log_console, "import: the connection was lost and could not be opened again");
            return false;
        }
        reopened_ = true;
        return true;
    }
    bool opened_again() {
        if (reopened_) {
            qCWarning(log_console, "import: the connection was lost again at once");
            return false;
        }
        reopened_ = true;
        return true;
    }
    // The server answered a unit: the session works.
    void answered() { reopened_ = false; }

    const session& session_;
    bool reopened_ = false;
};

}  // namespace

import_outcome store_imported_staff(const session& signed_in, const std::vector<report_cells>& rows) {
    if (!rows.empty() && !has_staff_table_for(signed_in, "the import"))
        return {.stored = 0, .failed = rows.size()};
    std::vector<staff_row> members;
    members.reserve(rows.size());
    for (const report_cells& cells : rows)
        members.push_back(staff_row_of(cells));
    import_run run(signed_in);
    if (members.empty())
        return run.outcome;
    const std::optional<std::size_t> statement_bytes = run.statement_bytes();
    for (std::span<const staff_row> rest(members); statement_bytes && !rest.empty();) {
        if (stop_requested()) {
            run.outcome.stopped = true;
            break;
        }
        const std::span<const staff_row> batch = rest.first(imported_batch_size(rest, *statement_bytes));
        const import_run::next next = run.store_batch(batch);
        if (next == import_run::next::stop)
            break;
        if (next == import_run::next::go_on)
            rest = rest.subspan(batch.size());
    }
    // Every member not stored failed: refused, lost with the connection, or not reached.
    import_outcome outcome = run.outcome;
    outcome.failed = members.size() - outcome.stored;
    if (outcome.stopped)
        qCWarning(log_console, "import stopped as the program ends: %zu of %zu members stored, %zu not", outcome.stored,
                  members.size(), outcome.failed);
    else if (outcome.failed > 0)  // each refused member's statement logged the server's reason
        qCWarning(log_console, "import: %zu of %zu members not stored", outcome.failed, members.size());
    return outcome;
}

std::string import_outcome_text(const import_outcome& outcome) {
    if (outcome.failed == 0)
        return "导入成功，共"_gbk + std::to_string(outcome.stored) + "条"_gbk;
    return "导入失败"_gbk + std::to_string(outcome.failed) + "条，成功"_gbk + std::to_string(outcome.stored) + "条"_gbk;
}
