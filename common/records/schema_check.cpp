#include "records/schema_check.h"

#include "db/connection.h"
#include "db/program_database.h"
#include "db/sql_quote.h"
#include "platform/logging.h"
#include "text/encoding.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* upgrade_command = "bash scripts/db-upgrade.sh";

std::string columns_of(db_connection* connection, const std::string& table, const std::string& columns) {
    // One table per part, so that the server opens that table alone, however many
    // staff tables the database holds.
    return "SELECT TABLE_NAME, COLUMN_NAME, IFNULL(CHARACTER_MAXIMUM_LENGTH, 0) FROM information_schema.COLUMNS "
           "WHERE TABLE_SCHEMA = " +
           sql_value(connection, db_database_name(connection)) + " AND TABLE_NAME = '" + table +
           "' AND COLUMN_NAME IN (" + columns + ")";
}

}  // namespace

std::optional<std::vector<std::string>> missing_schema_parts(db_connection* connection) {
    result_ptr result = db_query(connection, columns_of(connection, "userer", "'id', 'pass'") + " UNION ALL " +
                                                 columns_of(connection, "liuyan", "'id'") + " UNION ALL " +
                                                 columns_of(connection, "kaoqinbiao", "'id'"));
    if (!result)
        return std::nullopt;
    std::vector<std::string> missing = {"userer.id", "userer.pass", "liuyan.id", "kaoqinbiao.id"};
    for (std::size_t i = 0, n = db_row_count(result); i < n; ++i, db_next_row(result)) {
        std::string table, column;
        std::int64_t length = 0;
        db_read_field_at(result, 0, table);
        db_read_field_at(result, 1, column);
        db_read_field_at(result, 2, length);
        // Column names are compared without regard to case, as the server does.
        std::transform(column.begin(), column.end(), column.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A hash needs up to crypto_pwhash_STRBYTES - 1 characters.
        if (column == "pass" && length < static_cast<std::int64_t>(crypto_pwhash_STRBYTES))
            continue;
        std::erase(missing, table + "." + column);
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
