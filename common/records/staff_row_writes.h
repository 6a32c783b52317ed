#pragma once
// Writing a member's row into an account's staff table: the row is added, and any
// row of the same YY number that the table held before goes, all in one transaction.

#include "db/transaction.h"
#include "records/staff_rows.h"

#include <cstddef>
#include <span>
#include <string>

struct db_connection;

// "INSERT INTO `db`.`table` (`昵称`, ... `状态`) VALUES (...);" with the row's 13 values
// (UTF-8) in table order. `table` is GBK.
std::string insert_staff_row_statement(db_connection* connection, const std::string& table, const staff_row& row);
// "DELETE FROM `table` WHERE `YY号` = ..." for a UTF-8 YY number.
std::string delete_member_rows_statement(db_connection* connection, const std::string& table,
                                         const std::string& yy_utf8);

// Removes every row of `table` whose YY number is the row's and inserts the row, in one
// transaction; true only once it committed. An empty table name sends nothing: a row is
// never written without the table it belongs to.
bool replace_member_row(db_connection* connection, const std::string& table, const staff_row& row);

// An imported member: the table's row of the same YY number is replaced only when it is
// the only one; with none, or with several, the row is added beside them. Counting,
// deleting and inserting run in one transaction; true only once it committed. An empty
// table name sends nothing.
bool store_imported_member_row(db_connection* connection, const std::string& table, const staff_row& row);

// Imported members stored together, leaving the table as store_imported_member_row leaves
// it called for each in turn (a number named twice included), in one transaction of three
// statements: one counts the records of the members' numbers, one deletes those that are
// the only record of their number, one adds the members. (A member that a later one of its
// number would replace is tried and taken back: one the table refuses fails the batch.)
// Rolled back, nothing written, when any statement fails or the table name is empty.
transaction_end store_imported_member_rows(db_connection* connection, const std::string& table,
                                           std::span<const staff_row> rows);

// How many of `rows`, from the first, one call of store_imported_member_rows takes: at most
// imported_batch_members, and no more than keep each of its statements within
// `statement_bytes` (see max_statement_bytes); yet the first always, whatever its size.
std::size_t imported_batch_size(std::span<const staff_row> rows, std::size_t statement_bytes);
inline constexpr std::size_t imported_batch_members = 1000;
