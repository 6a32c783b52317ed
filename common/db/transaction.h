#pragma once
// Several statements that must not half-happen.

#include <string>
#include <vector>

struct db_connection;

// Runs the statements as one transaction that no other thread's statement can enter (all
// threads of a program share one session); true only when all ran and the transaction
// committed. On failure nothing stays written.
bool db_run_in_transaction(db_connection* connection, const std::vector<std::string>& statements);
