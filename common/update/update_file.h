#pragma once
// Where a downloaded update is stored: beside the running executable, named after the
// executable's own name up to its first "." followed by the new version ("console" that
// reads "v1.1" stores "consolev1.1"). The version comes from the database, so it may only
// add to the name: it can never lead into another folder or onto the running program.

#include <optional>
#include <string>
#include <string_view>

// The new file's name for the executable's file name (UTF-8) and the version (GBK). None
// when the version is empty, holds "/", "\" or a control character, or when the name
// would be the executable's own (or "." or "..").
std::optional<std::string> update_file_name(std::string_view executable_name, std::string_view remote_version);

// The new file's full path beside `executable_path` (UTF-8); none as above.
std::optional<std::string> update_file_path(const std::string& executable_path, std::string_view remote_version);
