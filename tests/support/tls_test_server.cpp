/*
 * Makes a throw-away key and self-signed certificate with the openssl command in a fresh /tmp
 * folder, starts openssl s_server with them on a free loopback port, and polls until that port
 * accepts. A failing step records its reason in failure_ and stops there, so running() reports the
 * first failure. The destructor ends the server and removes the folder, whichever step was
 * reached.
 */
#include "tls_test_server.h"

#include "loopback_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Runs a program with its output silenced; gives its pid, or -1.
int spawn_quietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // All three standard streams go to /dev/null, keeping openssl's prompts and logs out of the
    // test output; posix_spawnp searches PATH for argv[0].
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

bool run_quietly(const std::vector<std::string>& arguments) {
    int pid = spawn_quietly(arguments);
    int status = 0;
    // True only when the child started, was reaped, and exited normally with status zero; death by
    // a signal counts as failure.
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

tls_test_server::tls_test_server() {
    char folder[] = "/tmp/tls_test_server.XXXXXX";
    if (!mkdtemp(folder)) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = folder;
    const std::string key = folder_ + "/key.pem";
    const std::string certificate = folder_ + "/cert.pem";
    if (!run_quietly({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                      "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"})) {
        failure_ = "openssl could not make a certificate (is the openssl package installed?)";
        return;
    }
    port_ = free_loopback_port();
    pid_ = spawn_quietly({"openssl", "s_server", "-accept", "127.0.0.1:" + std::to_string(port_), "-cert", certificate,
                          "-key", key, "-www", "-quiet"});
    if (pid_ <= 0) {
        failure_ = "openssl s_server did not start";
        return;
    }
    // Polls up to 200 times at 50 ms apart, about ten seconds, for s_server to start listening.
    for (int i = 0; i < 200; ++i) {
        if (loopback_port_accepts(port_))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    failure_ = "openssl s_server does not accept connections";
}

tls_test_server::~tls_test_server() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder_, ignored);
    }
}

bool tls_test_server::running(std::string& why_not) const {
    why_not = failure_;
    return failure_.empty();
}

std::string tls_test_server::url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}
