#pragma once
// Finding a member among every account's staff table. The clock-in client has no
// sign-in, so it does not know the member's account: it lists the database's tables and
// asks each staff table for the typed YY number.

#include "records/staff_rows.h"

#include <QDateTime>

#include <cstddef>
#include <functional>
#include <string>

struct db_connection;
class read_pool;

// Called for each staff table that holds the number, in the order in which the server
// lists the tables: the table's name (GBK) and the member's row in it (the first row the
// table gave). Answers whether the walk goes on.
using member_table_step = std::function<bool(const std::string& table, const staff_row& member)>;

// How many staff tables one look-up statement asks at once: few enough that the
// statements of a thousand tables spread evenly over the sessions of the read pool.
inline constexpr std::size_t default_tables_per_query = 50;

// What a walk over the staff tables came to: some table held the number, none did
// (every table answered), or the walk could not be done: the tables could not be listed, or
// some were never answered (no connection, the session lost, the server not answering).
// A failed walk says nothing about the member, though steps may have run before it failed.
enum class member_search { found, not_found, failed };

// Walks the staff tables that hold `yy` (GBK, as typed) and calls `step` for each.
// A table that the server refuses to ask (not a staff table after all) counts as not
// holding it. `tables_per_query` 1 asks table by table.
//
// The tables are listed on `connection`; their statements are asked at once on the
// sessions of `pool` (all on `connection`, one after the other, when there is none), and
// `step` runs on the calling thread, in the server's order, as the answers come in. A
// statement that fails is asked again table by table on `connection`; a table that gets no
// answer there ends the walk as failed.
member_search find_member_table(db_connection* connection, read_pool* pool, const std::string& yy,
                                const member_table_step& step, std::size_t tables_per_query = default_tables_per_query);
// The same with the pool shared by the program's reads of the connection's database.
member_search find_member_table(db_connection* connection, const std::string& yy, const member_table_step& step,
                                std::size_t tables_per_query = default_tables_per_query);

// Today's duty date, "2024年3月5日" (no leading zeros), of the moment (now when none).
std::string today_duty_date();
std::string today_duty_date(const QDateTime& moment);
