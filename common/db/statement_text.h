#pragma once
// What a log line may say about a statement and its failure. Statements hold members' data
// and password hashes, and the server's error texts quote values ("Duplicate entry 'x'",
// "Incorrect integer value: 'x'", "near 'x'"): a log line carries neither.

#include <string>
#include <string_view>

// The statement's first word and the table it acts on ("UPDATE kaoqinbiao", "SELECT userer",
// "INSERT userzu.mwhqkzbsrt"), or its leading words when it names no table ("START
// TRANSACTION", "SELECT GET_LOCK"). Made of keywords and names only: quoted values are
// skipped unread.
std::string statement_kind(std::string_view statement);

// The server's (or the client library's) error text for error `code`, with the quoted
// value it may hold cut out: everything from its first "'" to its last becomes '...'.
// The texts of codes that quote only names (a column, a table, a user) stay whole.
std::string server_error_without_values(unsigned code, std::string_view text);
