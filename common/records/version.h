#pragma once
// The version row of table banben: the version text that the programs compare with their
// own, and the address of the new executable. The first row is the current one; no
// program writes the table.

#include <string>

struct db_connection;

// GBK texts; both empty when the table has no row or the query failed.
struct version_record {
    std::string remote_version;  // banbenhao
    std::string download_url;    // xiazaidizhi
};

version_record read_version_record(db_connection* connection);
