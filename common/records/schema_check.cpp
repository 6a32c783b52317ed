#include "records/schema_check.h"

#include "db/connection.h"
#include "db/program_database.h"
#include "db/sql_quote.h"
#include "platform/logging.h"
#include "records/staff_tables.h"
#include "text/encoding.h"

#include <sodium.h>

#include <set>

namespace {

constexpr const char* upgrade_command = "bash scripts/db-upgrade.sh";

// The forms that db/upgrade.sql gives these parts, asked the way it asks them, so that the
// programs and the upgrade agree on what needs an upgrade. The id: an integer column named
// exactly id (the programs read it by that name), AUTO_INCREMENT, alone the primary key. The
// password: a text or binary column with room for a hash.
constexpr const char* is_our_id_column =
    "CONVERT(COLUMN_NAME USING utf8mb4) COLLATE utf8mb4_bin = 'id' AND DATA_TYPE IN ('tinyint', 'smallint', "
    "'mediumint', 'int', 'integer', 'bigint') AND EXTRA LIKE '%auto_increment%'";
constexpr const char* is_primary_key_of_id =
    "COUNT(*) = 1 AND IFNULL(MAX(CONVERT(COLUMN_NAME USING utf8mb4) COLLATE utf8mb4_bin = 'id' AND SUB_PART IS NULL), "
    "0)";
// A hash needs up to crypto_pwhash_STRBYTES - 1 characters.
static_assert(crypto_pwhash_STRBYTES == 128, "the room asked for below, and in db/upgrade.sql");
constexpr const char* holds_hash =
    "DATA_TYPE IN ('char', 'varchar', 'tinytext', 'text', 'mediumtext', 'longtext', 'binary', 'varbinary', "
    "'tinyblob', 'blob', 'mediumblob', 'longblob') AND CHARACTER_MAXIMUM_LENGTH >= 128";

// Rows "table, part, whether it has the form": the id column, the primary key and, for
// userer, the password. One table per part, so that the server opens that table alone,
// however many staff tables the database holds.
std::string parts_of(db_connection* connection, const std::string& table) {
    const std::string where = " WHERE TABLE_SCHEMA = " + sql_value(connection, db_database_name(connection)) +
                              " AND TABLE_NAME = '" + table + "'";
    std::string statement = "SELECT '" + table + "', 'id', " + is_our_id_column + " FROM information_schema.COLUMNS" +
                            where + " AND COLUMN_NAME = 'id' UNION ALL SELECT '" + table + "', 'primary', " +
                            is_primary_key_of_id + " FROM information_schema.STATISTICS" + where +
                            " AND INDEX_NAME = 'PRIMARY'";
    if (table == "userer")
        statement += " UNION ALL SELECT '" + table + "', 'pass', " + holds_hash + " FROM information_schema.COLUMNS" +
                     where + " AND COLUMN_NAME = 'pass'";
    return statement;
}

// Rows "table, column": the columns that the programs write and compare as text but that
// hold numbers, dates or times, which db/upgrade.sql turns into text (the password aside:
// its check is above). The programs' comparisons and the server lock's key need text. The
// staff tables are the tables other than the four fixed ones that have a YY号 column; so
// every table's definition is read, once, at the start.
std::string non_text_columns_of(db_connection* connection) {
    std::string staff_names;
    for (std::string_view column : staff_columns)
        staff_names += (staff_names.empty() ? "" : ", ") + sql_value_utf8(connection, column);
    return "SELECT c.TABLE_NAME, c.COLUMN_NAME FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = " +
           sql_value(connection, db_database_name(connection)) +
           " AND c.DATA_TYPE IN ('tinyint', 'smallint', 'mediumint', 'int', 'integer', 'bigint', 'decimal', "
           "'numeric', 'float', 'double', 'real', 'year', 'date', 'time', 'datetime', 'timestamp') "
           "AND CASE CONVERT(c.TABLE_NAME USING utf8mb4) COLLATE utf8mb4_bin "
           "WHEN 'userer' THEN c.COLUMN_NAME IN ('user', 'name', 'YY', 'pingdao', 'zhuangtai', 'banquan') "
           "WHEN 'banben' THEN FALSE "
           "WHEN 'kaoqinbiao' THEN c.COLUMN_NAME IN ('昵称', '部门', '职位', 'YY号', '在线时间', '是否出勤', "
           "'值班日期', "
           "'值班时间', '备注', '消息留言', '状态', '上档时间', '下档时间', '所属用户表') "
           "WHEN 'liuyan' THEN c.COLUMN_NAME IN ('YY', 'shijian', 'xiaoxi', 'shifoubobao', 'banquan') "
           "ELSE c.COLUMN_NAME IN (" +
           staff_names +
           ") AND EXISTS (SELECT 1 FROM information_schema.COLUMNS y WHERE "
           "y.TABLE_SCHEMA = c.TABLE_SCHEMA AND y.TABLE_NAME = c.TABLE_NAME AND y.COLUMN_NAME = 'YY号') END "
           "AND EXISTS (SELECT 1 FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = c.TABLE_SCHEMA AND "
           "t.TABLE_NAME = c.TABLE_NAME AND t.TABLE_TYPE = 'BASE TABLE') "
           "ORDER BY c.TABLE_NAME, c.ORDINAL_POSITION";
}

}  // namespace

std::optional<std::vector<std::string>> missing_schema_parts(db_connection* connection) {
    result_ptr result =
        db_query(connection, parts_of(connection, "userer") + " UNION ALL " + parts_of(connection, "liuyan") +
                                 " UNION ALL " + parts_of(connection, "kaoqinbiao"));
    if (!result)
        return std::nullopt;
    std::set<std::string> in_form;
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::string table, part;
        std::int64_t fits = 0;
        db_read_field_at(result, 0, table);
        db_read_field_at(result, 1, part);
        db_read_field_at(result, 2, fits);
        if (fits)
            in_form.insert(table + "." + part);
    }
    std::vector<std::string> missing;
    for (const char* table : {"userer", "liuyan", "kaoqinbiao"}) {
        const std::string name = table;
        if (!in_form.contains(name + ".id") || !in_form.contains(name + ".primary"))
            missing.push_back(name + ".id");
        if (name == "userer" && !in_form.contains("userer.pass"))
            missing.push_back("userer.pass");
    }
    result_ptr non_text = db_query(connection, non_text_columns_of(connection));
    if (!non_text)
        return std::nullopt;
    for (std::size_t i = 0, n = db_row_count(non_text); i < n; ++i, db_next_row(non_text)) {
        std::string table, column;
        db_read_field_at(non_text, 0, table);
        db_read_field_at(non_text, 1, column);
        missing.push_back(table + "." + column);
    }
    return missing;
}

database_opening open_program_database(program_database& database) {
    db_connection* connection = database.open();
    if (!connection)
        return database_opening::connection_failed;
    const auto missing = missing_schema_parts(connection);
    if (!missing || missing->empty())
        return database_opening::opened;
    std::string parts;
    for (const std::string& part : *missing)
        parts += (parts.empty() ? "" : ", ") + part;
    qCWarning(log_records, "%s (database %s lacks %s)",
              gbk_to_utf8(database_opening_message(database_opening::needs_upgrade)).c_str(),
              db_database_name(connection).c_str(), parts.c_str());
    database.close();
    return database_opening::needs_upgrade;
}

std::string database_opening_message(database_opening opening) {
    switch (opening) {
    case database_opening::opened:
        return {};
    case database_opening::connection_failed:
        return "数据库连接失败！"_gbk;
    case database_opening::needs_upgrade:
        return "数据库需要升级，请先运行："_gbk + upgrade_command;
    }
    return {};
}
