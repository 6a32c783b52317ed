#include "records/staff_tables.h"

#include <algorithm>

bool is_staff_table(std::string_view listed_name) {
    return std::find(fixed_table_names.begin(), fixed_table_names.end(), listed_name) == fixed_table_names.end();
}

bool has_staff_table_name_form(std::string_view name) {
    return name.size() == 10 && std::all_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string create_staff_table_statement(std::string_view table_name) {
    if (!has_staff_table_name_form(table_name))
        return {};
    std::string statement = "CREATE TABLE `";
    statement += table_name;
    statement += "` (`";
    for (std::size_t i = 0; i < staff_columns.size(); ++i) {
        statement += staff_columns[i];
        statement += "`  varchar(255) NULL ,";
        statement += i + 1 < staff_columns.size() ? "`" : " ";
    }
    // The clock-in client asks every staff table for one number before each action:
    // with the index each table answers from a few index pages instead of a scan. Its
    // prefix fits the smallest key part an older server allows (767 bytes, 4 a character),
    // and the table says its engine and row format, so that registration works on a server
    // whose defaults are MyISAM or compact rows too: the table is changed in transactions,
    // and thirteen long columns are too wide for compact rows in utf8mb4.
    statement += "KEY `member_yy` (`YY号`(191))) ENGINE=InnoDB ROW_FORMAT=DYNAMIC;";
    return statement;
}

std::string drop_staff_table_statement(std::string_view table_name) {
    if (!has_staff_table_name_form(table_name))
        return {};
    std::string statement = "DROP TABLE IF EXISTS `";
    statement += table_name;
    statement += "`";
    return statement;
}
