#include "private_secret_service.h"

#include "platform/random_text.h"

#include <QObject>
#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

struct start_outcome {
    bool started = false;
    std::string why_not;
};

std::string find_program(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name)).toStdString();
}

// The environment of the bus (and so of the keyring daemon it starts): its own runtime and
// data folders, nothing of the user's.
std::vector<std::string> daemon_environment(const std::string& folder) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        if (!text.starts_with("XDG_") && !text.starts_with("HOME=") && !text.starts_with("DBUS_"))
            environment.emplace_back(text);
    }
    environment.push_back("HOME=" + folder);
    environment.push_back("XDG_RUNTIME_DIR=" + folder + "/runtime");
    environment.push_back("XDG_DATA_HOME=" + folder + "/data");
    environment.push_back("XDG_CONFIG_HOME=" + folder + "/config");
    environment.push_back("XDG_CACHE_HOME=" + folder + "/cache");
    return environment;
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

start_outcome start() {
    const std::string bus = find_program("dbus-daemon");
    const std::string keyring = find_program("gnome-keyring-daemon");
    if (bus.empty() || keyring.empty())
        return {false, "dbus-daemon or gnome-keyring-daemon is not installed"};

    char folder_template[] = "/tmp/signin-secrets-XXXXXX";
    if (!mkdtemp(folder_template))
        return {false, "no temporary folder"};
    const std::string folder = folder_template;
    for (const char* sub : {"/runtime", "/data", "/config", "/cache", "/services"})
        std::filesystem::create_directories(folder + sub);
    std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    // The keyring starts when a program first asks for the secret service; the bus holds
    // that first call until the keyring has taken its name. Unlocking with a password
    // creates the default keyring, so no one is asked for anything.
    const std::string unlock = random_letters(16, 2);
    write_file(folder + "/services/org.freedesktop.secrets.service",
               "[D-BUS Service]\nName=org.freedesktop.secrets\n"
               "Exec=/bin/sh -c \"printf '%s' " +
                   unlock + " | exec " + keyring + " --foreground --unlock --components=secrets\"\n");
    write_file(folder + "/bus.conf",
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n  <type>session</type>\n"
               "  <listen>unix:path=" +
                   folder +
                   "/runtime/bus</listen>\n"
                   "  <servicedir>" +
                   folder +
                   "/services</servicedir>\n"
                   "  <policy context=\"default\">\n"
                   "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                   "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n"
                   "  </policy>\n</busconfig>\n");

    int address_pipe[2];
    if (pipe(address_pipe) != 0)
        return {false, "no pipe"};
    // Everything the child needs is made before the fork: after it only exec-safe calls.
    std::vector<std::string> environment = daemon_environment(folder);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string config = "--config-file=" + folder + "/bus.conf";
    // In the bus, the address goes out on descriptor 3; it inherits no other of ours.
    std::string print_address = "--print-address=3";
    std::vector<char*> argv = {const_cast<char*>(bus.c_str()), config.data(), const_cast<char*>("--nofork"),
                               print_address.data(), nullptr};
    const pid_t parent = getpid();
    // The daemons' chatter (and the keyring's warnings) stays out of the test output.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);

    pid_t child = fork();
    if (child < 0)
        return {false, "fork failed"};
    if (child == 0) {
        // The bus ends with the test process.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        if (dup2(address_pipe[1], 3) != 3)
            _exit(1);
        close_range(4, ~0U, 0);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(address_pipe[1]);
    if (quiet >= 0)
        close(quiet);
    std::string address;
    char c;
    while (read(address_pipe[0], &c, 1) == 1 && c != '\n')
        address.push_back(c);
    close(address_pipe[0]);
    if (address.empty())
        return {false, "dbus-daemon did not start"};
    static std::string folder_to_remove = folder;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder_to_remove, ignored);
    });
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    return {true, {}};
}

}  // namespace

bool start_private_secret_service(std::string& why_not) {
    static const start_outcome outcome = start();
    why_not = outcome.why_not;
    return outcome.started;
}

secret_lookup read_secret_now(const std::string& key) {
    QObject context;
    std::optional<secret_lookup> answer;
    read_secret(key, &context, [&](secret_lookup found) { answer = std::move(found); });
    // No answer in time reads as nothing found.
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 30000);
    return answer.value_or(secret_lookup{});
}

bool store_secret_now(const std::string& key, const std::string& value) {
    QObject context;
    std::optional<bool> kept;
    store_secret(key, value, &context, [&](bool stored) { kept = stored; });
    (void)QTest::qWaitFor([&] { return kept.has_value(); }, 30000);  // no answer: not kept
    return kept.value_or(false);
}
