#pragma once
// Writing a member's row into an account's staff table: the row is added, and any
// row of the same YY number that the table held before goes, all in one transaction.

#include "db/transaction.h"
#include "records/staff_rows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct db_connection;

// "INSERT INTO `db`.`table` (`昵称`, ... `状态`) VALUES (...);" with the row's 13 values
// (UTF-8) in table order. `table` is GBK.
std::string insert_staff_row_statement(db_connection* connection, const std::string& table, const staff_row& row);
// "DELETE FROM `table` WHERE `YY号` = ..." for a UTF-8 YY number.
std::string delete_member_rows_statement(db_connection* connection, const std::string& table,
                                         const std::string& yy_utf8);

// Removes every row of `table` whose YY number is the row's and inserts the row, in one
// transaction; true only once it committed, or, when the answer to the COMMIT was lost,
// once the row is found to stand alone for its number (replaced_member_row_found). An
// empty table name sends nothing: a row is never written without the table it belongs to.
bool replace_member_row(db_connection* connection, const std::string& table, const staff_row& row);

// Whether the table holds what replace_member_row leaves: one record of the row's number,
// with exactly the row's values. None when the query fails.
std::optional<bool> replaced_member_row_found(db_connection* connection, const std::string& table,
                                              const staff_row& row);

// What a batch of imported members found for one of them before it wrote.
struct imported_member_before {
    std::int64_t records = 0;        // records of the member's number in the table
    std::size_t last_of_number = 0;  // the last member of the batch that names that number
};

// Imported members. Each member alone replaces the table's row of its YY number only when
// that is the only one; with none, or with several, it is added beside them. Stored
// together, they leave the table as each stored in turn would (a number named twice
// included), in one transaction of three
// statements: one counts the records of the members' numbers, one deletes those that are
// the only record of their number, one adds the members. (A member that a later one of its
// number would replace is tried and taken back: one the table refuses fails the batch.)
// Rolled back, nothing written, when any statement fails or the table name is empty.
// `found_before`, when given, receives what the batch found for each member before it
// wrote (see imported_members_found).
transaction_end store_imported_member_rows(db_connection* connection, const std::string& table,
                                           std::span<const staff_row> rows,
                                           std::vector<imported_member_before>* found_before = nullptr);

// After the answer to the COMMIT of store_imported_member_rows was lost: how many of its
// `rows` the table holds as the batch left them, given what it found before. Members of one
// number count together: beside fewer than two records before, the number's one record is
// the last member's, values and all; beside two or more, every member of the number was
// added to them. None when the query fails.
std::optional<std::size_t> imported_members_found(db_connection* connection, const std::string& table,
                                                  std::span<const staff_row> rows,
                                                  const std::vector<imported_member_before>& found_before);

// How many of `rows`, from the first, one call of store_imported_member_rows takes: at most
// imported_batch_members, and no more than keep each of its statements within
// `statement_bytes` (see max_statement_bytes); yet the first always, whatever its size.
std::size_t imported_batch_size(std::span<const staff_row> rows, std::size_t statement_bytes);
inline constexpr std::size_t imported_batch_members = 1000;
