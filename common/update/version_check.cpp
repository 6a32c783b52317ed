/*
 * Reads the version row into the caller's `version`. Only when its text differs from the built-in
 * one does it ask the user, and the answer picks the outcome.
 */
#include "update/version_check.h"

bool is_built_in_version(const std::string& remote_version) {
    return remote_version == built_in_version;
}

version_check_outcome check_version(db_connection* connection, version_record& version,
                                    const std::function<bool()>& ask_to_update) {
    version = read_version_record(connection);
    if (is_built_in_version(version.remote_version))
        return version_check_outcome::current;
    return ask_to_update() ? version_check_outcome::take_update : version_check_outcome::leave;
}
