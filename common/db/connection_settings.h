#pragma once
// Where the program's database is: connection.ini beside the executable, section "mysql",
// keys host, port, user, password and database. A missing key takes the built-in default;
// the password has none.

#include <string>

struct connection_settings {
    std::string host;      // default: the decoded server address
    unsigned port = 10245;
    std::string user;      // default: the built-in user name
    std::string password;  // no default
    std::string database;  // default: "userzu"
};

inline constexpr const char* default_database_user = "staffdesk";
inline constexpr unsigned default_database_port = 10245;
inline constexpr const char* default_database_name = "userzu";

connection_settings load_connection_settings(const std::string& ini_path);
std::string connection_settings_path();  // run directory + "/connection.ini"

// The settings connect_database uses: loaded from connection_settings_path() on first use;
// tests put their own in place.
connection_settings active_connection_settings();
void set_active_connection_settings(const connection_settings& settings);
