#pragma once
// The version check at the start of the console and the member client: the database's
// version row against the version built into the programs. A differing version leaves the
// user two ways: take the update or leave the program.

#include "records/version.h"

#include <functional>
#include <string>
#include <string_view>

struct db_connection;

// The version text built into the console and the member client alike.
inline constexpr std::string_view built_in_version = "v1.0";

// Only the very same bytes count as this version: no row, another letter case or a
// trailing blank all differ.
bool is_built_in_version(const std::string& remote_version);

enum class version_check_outcome {
    current,      // the same version: the program goes on
    take_update,  // the user chose to update
    leave,        // the user declined: the program ends
};

// Reads the version row into `version` and, when it differs from the built-in one, asks
// through `ask_to_update` (true for Yes).
version_check_outcome check_version(db_connection* connection, version_record& version,
                                    const std::function<bool()>& ask_to_update);
