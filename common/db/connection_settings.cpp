#include "db/connection_settings.h"

#include "db/server_address.h"
#include "platform/run_directory.h"
#include "settings/ini_file.h"

#include <mutex>
#include <optional>

namespace {

std::mutex active_mutex;
std::optional<connection_settings> active;

unsigned port_or_default(const std::string& text) {
    try {
        unsigned long value = std::stoul(text);
        if (value > 0 && value < 65536)
            return static_cast<unsigned>(value);
    } catch (...) {
    }
    return default_database_port;
}

}  // namespace

connection_settings load_connection_settings(const std::string& ini_path) {
    auto read = [&](const char* key) { return read_profile_string(ini_path, "mysql", key); };
    connection_settings settings;
    settings.host = read("host");
    if (settings.host.empty())
        settings.host = decode_server_address(stored_server_address);
    settings.port = port_or_default(read("port"));
    settings.user = read("user");
    if (settings.user.empty())
        settings.user = default_database_user;
    settings.password = read("password");
    settings.database = read("database");
    if (settings.database.empty())
        settings.database = default_database_name;
    return settings;
}

std::string connection_settings_path() {
    return run_directory() + "/connection.ini";
}

connection_settings active_connection_settings() {
    std::lock_guard lock(active_mutex);
    if (!active)
        active = load_connection_settings(connection_settings_path());
    return *active;
}

void set_active_connection_settings(const connection_settings& settings) {
    std::lock_guard lock(active_mutex);
    active = settings;
}
