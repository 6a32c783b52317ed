#pragma once
// Reading a settings file (connection.ini, data.ini) whole. Whatever stands at the path (a
// folder, a pipe, a file nobody may read, a disk that fails mid-read, a file of hundreds of
// megabytes) gives a plain outcome with a reason for the log: never an exception, never a
// read that waits for ever or takes the program's memory.

#include <cstddef>
#include <string>

// Settings files are a few hundred bytes; one over this size is not read at all.
inline constexpr std::size_t max_settings_file_bytes = std::size_t(1) << 20;  // 1 MiB

struct settings_file_content {
    enum class outcome {
        read,     // `bytes` holds the whole file
        missing,  // no such file (nor folder): read as empty
        refused,  // there, but not read: `reason` says why
    };
    outcome state = outcome::missing;
    std::string bytes;
    std::string reason;
};

settings_file_content read_settings_file(const std::string& path, std::size_t max_bytes = max_settings_file_bytes);
