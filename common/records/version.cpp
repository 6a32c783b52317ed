/*
 * Reads the first row of table banben and returns its version text and download address converted
 * from UTF-8 to GBK, both empty when no row came.
 */
#include "records/version.h"

#include "db/connection.h"
#include "text/encoding.h"

version_record read_version_record(db_connection* connection) {
    auto result = db_query(connection, "SELECT * FROM  `banben` LIMIT 0 , 30");
    std::string version;
    std::string address;
    // Only the row under the cursor is read; both texts stay empty when there is no row.
    if (db_row_count(result) > 0) {
        db_read_field(result, "banbenhao", version);
        db_read_field(result, "xiazaidizhi", address);
    }
    db_free_result(result);
    return {utf8_to_gbk(version), utf8_to_gbk(address)};
}
