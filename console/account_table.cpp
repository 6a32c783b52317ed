#include "account_table.h"

#include "db/connection.h"
#include "db/sql_quote.h"
#include "text/encoding.h"

#include <mutex>

namespace {

std::mutex table_mutex;
std::string table_name;

std::string id_value(db_connection* connection, std::int64_t account_id) {
    return sql_value(connection, std::to_string(account_id));
}

}  // namespace

std::string own_staff_table() {
    std::lock_guard lock(table_mutex);
    return table_name;
}

void set_own_staff_table(const std::string& table) {
    std::lock_guard lock(table_mutex);
    table_name = table;
}

std::string read_account_staff_table(db_connection* connection, std::int64_t account_id) {
    result_ptr result =
        db_query(connection, "SELECT * FROM userer WHERE id =  " + id_value(connection, account_id));
    std::string table;
    if (db_row_count(result) > 0)
        db_read_field(result, "banquan", table);
    db_free_result(result);
    return utf8_to_gbk(table);
}

std::string load_own_staff_table(db_connection* connection, std::int64_t account_id) {
    if (std::string known = own_staff_table(); !known.empty())
        return known;
    std::string table = read_account_staff_table(connection, account_id);
    set_own_staff_table(table);
    return table;
}

bool mark_account_offline(db_connection* connection, std::int64_t account_id) {
    return db_execute(connection, "UPDATE userer SET zhuangtai ='离线' WHERE id = " +
                                      id_value(connection, account_id));
}
