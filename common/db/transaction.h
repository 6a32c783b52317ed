#pragma once
// Several statements that must not half-happen.

#include <functional>
#include <string>
#include <vector>

struct db_connection;

// Runs the statements as one transaction that no other thread's statement can enter (all
// threads of a program share one session); true only when all ran and the transaction
// committed. On failure nothing stays written.
bool db_run_in_transaction(db_connection* connection, const std::vector<std::string>& statements);

// The same for a unit whose later statements depend on what its first ones read: `unit`
// runs inside the transaction, under the connection's lock; it returns false to have
// everything rolled back.
bool db_run_in_transaction(db_connection* connection, const std::function<bool()>& unit);

// How a transaction ended.
enum class transaction_end {
    committed,
    rolled_back,  // nothing of it stays written
    // Every statement ran but the commit was not confirmed (the connection was lost, say):
    // it may have been written, so it must not be run again (db/lost_commit.h looks).
    commit_unconfirmed,
};

// db_run_in_transaction that tells how it ended.
transaction_end db_transaction(db_connection* connection, const std::function<bool()>& unit);
