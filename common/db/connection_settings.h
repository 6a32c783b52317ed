#pragma once
// Where the program's database is: connection.ini beside the executable, section "mysql",
// keys host, port, user, password and database. A missing key takes the built-in default;
// the password has none.

#include <map>
#include <string>

struct connection_settings {
    std::string host;                  // default: the decoded server address
    unsigned port = 10245;             // 0 when connection.ini gives one that is not a number in 1..65535
    std::string user;                  // default: the built-in user name
    std::string password;              // no default
    std::string database;              // default: "userzu"
    unsigned io_timeout_seconds = 20;  // how long a statement waits for the server
    // Why connection.ini could not be read (a folder, no permission, a read error, too
    // large); the connection then fails with this reason. Empty when it was read or is
    // missing.
    std::string problem;
};

inline constexpr const char* default_database_user = "staffdesk";
inline constexpr unsigned default_database_port = 10245;
inline constexpr const char* default_database_name = "userzu";

// The keys of one section of connection.ini. The file may start with a byte-order mark and
// be UTF-8 or UTF-16; a section may appear more than once (the first value of a key
// counts); a line without "=" names no key. Empty when the file is missing, and also when
// it cannot be read, with the reason in `problem`.
struct connection_ini_section {
    std::map<std::string, std::string> keys;  // names in lower case
    std::string problem;                      // why the file could not be read; no keys then
    // The value of a key (its name in lower case); empty when absent.
    std::string value(const std::string& key) const;
};
connection_ini_section read_connection_ini_section(const std::string& ini_path, const std::string& section);

connection_settings load_connection_settings(const std::string& ini_path);
std::string connection_settings_path();  // run directory + "/connection.ini"

// The settings connect_database uses: loaded from connection_settings_path() on first use;
// tests put their own in place.
connection_settings active_connection_settings();
void set_active_connection_settings(const connection_settings& settings);
