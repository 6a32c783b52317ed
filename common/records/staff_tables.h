#pragma once
// What the programs know of the database's tables: the four fixed tables and the
// staff tables, one per account.

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 4> fixed_table_names = {"userer", "banben", "kaoqinbiao", "liuyan"};

// The 13 columns of a staff table, in table order (UTF-8, as the server names them).
inline constexpr std::array<std::string_view, 13> staff_columns = {
    "昵称",     "部门",     "职位",   "YY号", "QQ号", "微信号", "手机号码",
    "在线时间", "入会时间", "审核人", "地址", "备注", "状态"};

// Every table of the database that is not one of the four fixed tables is a staff
// table (exact comparison of the name as listed).
bool is_staff_table(std::string_view listed_name);

// The form of the staff tables that registration creates: 10 letters "a" to "z".
bool has_staff_table_name_form(std::string_view name);

// The statement that creates a staff table (UTF-8): the 13 columns and an index on the
// number; empty when the name does not have the form that registration gives.
std::string create_staff_table_statement(std::string_view table_name);

// The statement that drops a staff table that registration made and no account came to
// own; empty when the name does not have the form that registration gives.
std::string drop_staff_table_statement(std::string_view table_name);
