/*
 * Drives the mariadb command-line client and scripts/db-upgrade.sh as child processes against the
 * tests' server. server_socket_path finds the server's socket; each query helper looks it up again
 * and feeds its statements on standard input, reading batch output as one line per row.
 * run_upgrade_script writes a connection.ini of its own, strips inherited administrator variables,
 * adds the given ones and waits for the script. temporary_admin creates a randomly named password
 * account through the owner's socket and drops it in its destructor.
 */
#include "upgrade_script.h"

#include "test_database.h"

#include <QProcess>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace {

std::string os_user_name() {
    const passwd* entry = getpwuid(geteuid());
    // Falls back to "root" when the effective uid has no passwd entry.
    return entry ? entry->pw_name : "root";
}

std::vector<std::string> lines_of(const QByteArray& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text.toStdString());
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string drawn_text(const char* prefix) {
    // Unique within a run through the pid and a shared counter, with a random part so that names
    // left by separate runs are unlikely to collide; it is used for both the account name and its
    // password.
    static std::atomic<int> counter{0};
    std::random_device random;
    return prefix + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 1000000);
}

// Runs statements through the mariadb client as the OS user over a server's socket, in
// `database` when one is named.
std::optional<std::vector<std::string>> query_on_socket(const std::string& socket, const std::string& statements,
                                                        const std::string& character_set = "utf8mb4",
                                                        const std::string& database = "") {
    // --no-defaults keeps the user's option files out; --batch with --skip-column-names gives
    // tab-separated rows with no header line, one line each.
    QStringList arguments = {"--no-defaults",
                             "--protocol=socket",
                             QString::fromStdString("--socket=" + socket),
                             QString::fromStdString("--user=" + os_user_name()),
                             QString::fromStdString("--default-character-set=" + character_set),
                             "--batch",
                             "--skip-column-names"};
    if (!database.empty())
        arguments << QString::fromStdString(database);
    QProcess client;
    client.start("mariadb", arguments);
    client.write(QByteArray::fromStdString(statements));
    // Closing standard input ends the client's input, so it exits after the last statement.
    client.closeWriteChannel();
    // A client that does not finish within 60 seconds, crashes, or exits non-zero because a
    // statement was refused gives nullopt.
    if (!client.waitForFinished(60000) || client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return std::nullopt;
    return lines_of(client.readAllStandardOutput());
}

}  // namespace

std::string server_socket_path() {
    // An explicitly named STAFF_TEST_ADMIN_SOCKET wins and is used without checking its port.
    if (const char* named = std::getenv("STAFF_TEST_ADMIN_SOCKET"); named && *named)
        return named;
    // Where db-start.sh puts the socket: beside connection.ini when both go to the folder
    // it is given, else in its data folder. Only the one whose server is the tests' counts.
    std::vector<std::filesystem::path> candidates;
    if (const char* ini = std::getenv("STAFF_TEST_CONNECTION_INI"); ini && *ini)
        candidates.push_back(std::filesystem::path(ini).parent_path() / "mysqld.sock");
    if (const char* folder = std::getenv("STAFF_DB_DIR"); folder && *folder)
        candidates.push_back(std::filesystem::path(folder) / "mysqld.sock");
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (data_home && *data_home)
        candidates.push_back(std::filesystem::path(data_home) / "staff-records/mariadb/mysqld.sock");
    else if (home && *home)
        candidates.push_back(std::filesystem::path(home) / ".local/share/staff-records/mariadb/mysqld.sock");
    // A socket counts only when the server behind it reports the tests' port, which passes over a
    // leftover socket of another server; with port 3307, for example, the answer must be exactly
    // one line, "3307".
    const std::string port = std::to_string(test_server_settings().port);
    for (const auto& candidate : candidates) {
        if (!std::filesystem::exists(candidate))
            continue;
        auto answer = query_on_socket(candidate.string(), "SELECT @@port;\n");
        if (answer && *answer == std::vector<std::string>{port})
            return candidate.string();
    }
    return {};
}

std::optional<std::vector<std::string>> query_as_server_owner(const std::string& statements) {
    return query_on_socket(server_socket_path(), statements);
}

std::optional<std::vector<std::string>> query_as_client_of(const std::string& database,
                                                           const std::string& character_set,
                                                           const std::string& statements) {
    return query_on_socket(server_socket_path(), statements, character_set, database);
}

bool run_as_server_owner(const std::string& statements) {
    return query_as_server_owner(statements).has_value();
}

script_run run_upgrade_script(const connection_settings& settings,
                              const std::map<std::string, std::string>& environment) {
    script_run run;
    QTemporaryDir folder;
    {
        // Scoped so the file is flushed and closed before the script reads it.
        std::ofstream ini(folder.path().toStdString() + "/connection.ini");
        ini << "[mysql]\nhost=" << settings.host << "\nport=" << settings.port << "\nuser=" << settings.user
            << "\npassword=" << settings.password << "\ndatabase=" << settings.database << "\n";
    }
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Removed so that administrator settings in the developer's own environment do not reach the
    // test; only `environment` supplies them.
    for (const char* name : {"STAFF_DB_ADMIN_USER", "STAFF_DB_ADMIN_PASSWORD", "STAFF_DB_ADMIN_SOCKET"})
        variables.remove(name);
    for (const auto& [name, value] : environment)
        variables.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess script;
    script.setProcessEnvironment(variables);
    script.start("bash", {QString(STAFF_SOURCE_DIR) + "/scripts/db-upgrade.sh", folder.path()});
    // Until it ends, however long a loaded machine makes it take.
    if (!script.waitForFinished(-1) || script.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = script.exitCode();
    run.output = lines_of(script.readAllStandardOutput());
    run.errors = script.readAllStandardError().toStdString();
    return run;
}

script_run run_upgrade_script_as_owner(const connection_settings& settings) {
    return run_upgrade_script(
        settings, {{"STAFF_DB_ADMIN_USER", os_user_name()}, {"STAFF_DB_ADMIN_SOCKET", server_socket_path()}});
}

temporary_admin::temporary_admin(const std::string& rights, bool may_grant)
    : user_(drawn_text("upgrade_admin_")), password_(drawn_text("pw")) {
    // Both statements go through one client run, so created_ is true only when the user was both
    // made and granted; the rights text is spliced in as given.
    created_ = run_as_server_owner("CREATE USER '" + user_ + "'@'127.0.0.1' IDENTIFIED BY '" + password_ +
                                   "';\nGRANT " + rights + " TO '" + user_ + "'@'127.0.0.1'" +
                                   (may_grant ? " WITH GRANT OPTION" : "") + ";\n");
}

temporary_admin::~temporary_admin() {
    // IF EXISTS, so the drop also runs cleanly after a failed creation; its result is ignored.
    run_as_server_owner("DROP USER IF EXISTS '" + user_ + "'@'127.0.0.1';\n");
}

bool temporary_admin::wait_until_idle() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // Counts this account's sessions in the process list every 50 ms; it succeeds only on a
        // single row reading "0", and a failed query simply waits and tries again.
        auto busy = query_as_server_owner("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" + user_ +
                                          "';\n");
        if (busy && busy->size() == 1 && busy->front() == "0")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

std::map<std::string, std::string> temporary_admin::environment() const {
    return {{"STAFF_DB_ADMIN_USER", user_}, {"STAFF_DB_ADMIN_PASSWORD", password_}};
}
