#pragma once
// The desktop's secret store (the Secret Service on Linux desktops), through QtKeychain.
//
// The calls are synchronous for the caller: each runs its job in a local event loop and
// gives up after `timeout` (a store that waits for a user's answer counts as absent). Call
// them on a thread that has a Qt event loop: the GUI thread.
//
// Secrets are bytes (GBK texts stay GBK). Nothing is ever written anywhere else when the
// store is missing: there is no plain-file fallback.

#include <chrono>
#include <optional>
#include <string>

enum class secret_status { found, not_found, unavailable };

struct secret_lookup {
    secret_status status = secret_status::unavailable;
    std::string value;  // set when found
};

inline constexpr std::chrono::milliseconds secret_store_timeout{5000};

// Keeps `value` under `key`; false when no secret store took it.
bool store_secret(const std::string& key, const std::string& value,
                  std::chrono::milliseconds timeout = secret_store_timeout);
secret_lookup read_secret(const std::string& key,
                          std::chrono::milliseconds timeout = secret_store_timeout);
// Removes the secret; true when it is gone (also when there was none).
bool delete_secret(const std::string& key,
                   std::chrono::milliseconds timeout = secret_store_timeout);

// The service name under which this system's secrets are filed.
inline constexpr const char* secret_store_service = "staff-records";
