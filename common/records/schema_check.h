#pragma once
// Whether the database has what our programs add to the tables of the earlier programs: the
// ids by which rows are changed (an integer column named id, AUTO_INCREMENT, alone the
// primary key: an id of another kind may repeat), a password column that holds a hash, and
// text in the columns the programs write and compare as text. A database that
// scripts/db-upgrade.sh has not brought up to date yet is told apart once, when a program
// opens its connection, so that the user reads what to do instead of "wrong password" or
// lists that stay empty. The upgrade does userer last, so these parts are there only once it
// has run to its end.

#include <optional>
#include <string>
#include <vector>

class program_database;
struct db_connection;

// The parts the tables lack, as "table.column" (UTF-8): userer.id, userer.pass (missing, or
// unable to hold a hash), liuyan.id, kaoqinbiao.id (missing, or not of the form above), then
// each column that the programs write and compare as text but that holds numbers, dates or
// times (kaoqinbiao.YY号, a staff table's YY号, ...), by table. None when the server could
// not say.
std::optional<std::vector<std::string>> missing_schema_parts(db_connection* connection);

// How the program's start found its database.
enum class database_opening { opened, connection_failed, needs_upgrade };

// Opens the program's one connection into `database` (in place of one it held) and checks
// the database once. One that needs its upgrade is closed again and reported on standard
// error with what it lacks; one whose check could not be made counts as opened (its
// statements then fail on their own).
database_opening open_program_database(program_database& database);

// What the user is told (GBK): "数据库连接失败！", or "数据库需要升级" with the command that
// upgrades it; empty when the database was opened.
std::string database_opening_message(database_opening opening);
