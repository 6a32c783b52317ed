#pragma once
// The desktop's secret store (the Secret Service on Linux desktops), through QtKeychain.
//
// Each call starts a job and returns at once. The job answers through the GUI thread's event
// loop; its outcome comes to `then` there, only while `context` lives (no nested loop waits
// for it). A store that has not answered after `timeout` (one that waits for a user's
// answer, say) counts as absent, and a late answer is dropped. Call them on the GUI thread.
// `then` may run before the call returns, when the store answers at once.
//
// Secrets are bytes (GBK texts stay GBK). Nothing is ever written anywhere else when the
// store is missing: there is no plain-file fallback.

#include <chrono>
#include <functional>
#include <string>

class QObject;

enum class secret_status { found, not_found, unavailable };

struct secret_lookup {
    secret_status status = secret_status::unavailable;
    std::string value;  // set when found
};

inline constexpr std::chrono::milliseconds secret_store_timeout{5000};

// Keeps `value` under `key`; `then(false)` when no secret store took it.
void store_secret(const std::string& key, const std::string& value, QObject* context,
                  std::function<void(bool kept)> then, std::chrono::milliseconds timeout = secret_store_timeout);
void read_secret(const std::string& key, QObject* context, std::function<void(secret_lookup)> then,
                 std::chrono::milliseconds timeout = secret_store_timeout);
// Removes the secret; `then(true)` when it is gone (also when there was none).
void delete_secret(const std::string& key, QObject* context, std::function<void(bool gone)> then,
                   std::chrono::milliseconds timeout = secret_store_timeout);

// The service name under which this system's secrets are filed.
inline constexpr const char* secret_store_service = "staff-records";
