#pragma once
// scripts/db-upgrade.sh run the way an administrator runs it, against a database of the
// tests' server; the server's owner, whom the tests use as that administrator; and a
// throw-away administrator who signs in with a password over TCP, as on a user's own server.

#include "db/connection_settings.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct script_run {
    int status = -1;                  // exit status; -1 when the script did not end by itself
    std::vector<std::string> output;  // the lines on standard output
    std::string errors;               // standard error
};

// The socket of the tests' server: STAFF_TEST_ADMIN_SOCKET, else the one db-start.sh made
// (beside the tests' connection.ini, in STAFF_DB_DIR or in its default data folder) whose
// server listens on the tests' port; empty when there is none.
std::string server_socket_path();

// Runs statements as the owner of the tests' server (the OS user over its socket, the
// account db-start.sh's server gives the user who started it); true when all ran.
bool run_as_server_owner(const std::string& statements);
// The rows the statements return, one line each (columns joined by tabs); none when one
// was refused.
std::optional<std::vector<std::string>> query_as_server_owner(const std::string& statements);
// The same in `database`, through a client that announces `character_set`: "latin1" talks
// to the server as the earlier programs did, sending and reading bytes as they are.
std::optional<std::vector<std::string>> query_as_client_of(const std::string& database,
                                                           const std::string& character_set,
                                                           const std::string& statements);

// Runs scripts/db-upgrade.sh on the database of `settings`, which it finds in a
// connection.ini of its own, with `environment` added to the test's, and waits for its end.
script_run run_upgrade_script(const connection_settings& settings,
                              const std::map<std::string, std::string>& environment);
// The same as the server's owner, over the socket (as db-start.sh runs it).
script_run run_upgrade_script_as_owner(const connection_settings& settings);

// An administrator account with a password of its own, on 127.0.0.1, dropped again at the
// end: by default one with every right on the server, else with the rights given (the text
// of a GRANT between GRANT and TO, such as "ALL PRIVILEGES ON `db`.*").
class temporary_admin {
public:
    explicit temporary_admin(const std::string& rights = "ALL PRIVILEGES ON *.*", bool may_grant = true);
    ~temporary_admin();
    temporary_admin(const temporary_admin&) = delete;
    temporary_admin& operator=(const temporary_admin&) = delete;

    bool created() const { return created_; }
    // Waits until the server has finished every statement of this account's sessions, also
    // those whose client has gone (a cut connection does not stop a running ALTER TABLE);
    // false when that takes more than 60 seconds.
    bool wait_until_idle() const;
    // STAFF_DB_ADMIN_USER and STAFF_DB_ADMIN_PASSWORD for the script.
    std::map<std::string, std::string> environment() const;

private:
    std::string user_;
    std::string password_;
    bool created_ = false;
};
