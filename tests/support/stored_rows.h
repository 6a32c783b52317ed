#pragma once
// What a database holds, for comparing it before and after its upgrade.

#include "test_database.h"

#include <map>
#include <string>
#include <vector>

// Every table with its rows: each row's columns but the id that the upgrade gives a table
// (named id, AUTO_INCREMENT, alone the primary key), quoted so that NULL and '' differ, in
// the order stored (by that id once there is one). A column that the upgrade renames keeps
// its place, so its values compare with those it held under its old name.
std::map<std::string, std::vector<std::string>> stored_rows(const test_database& db);
// The same for the database that `connection` is in.
std::map<std::string, std::vector<std::string>> stored_rows(db_connection* connection);

// The text before ": " of each line the upgrade prints: the table or account it speaks of.
std::vector<std::string> line_subjects(const std::vector<std::string>& lines);
