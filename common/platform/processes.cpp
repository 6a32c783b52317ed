/*
 * Finds a running process by its executable's file name. It walks the numeric entries of /proc in
 * ascending order and reads each one's exe link, falling back to its comm file. A match is ended
 * with SIGKILL; given no name, the program ends itself through end_program. Names match byte for
 * byte, or after lower-casing their ASCII letters.
 */
#include "platform/processes.h"

#include "platform/program_exit.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

std::string lower_ascii(std::string text) {
    // Passing each byte as unsigned char keeps a byte above 127 from reaching std::tolower as a
    // negative value.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The ids of the running processes, ascending.
std::vector<pid_t> running_processes() {
    std::vector<pid_t> ids;
    std::error_code error;
    // A /proc that cannot be opened gives an empty list rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        pid_t id = 0;
        auto [end, failure] = std::from_chars(name.data(), name.data() + name.size(), id);
        // Only all-digit names are ids: "self" fails to parse, and "12x" stops before the end.
        if (failure == std::errc() && end == name.data() + name.size() && id > 0)
            ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The file name of the process's executable; empty when the process is gone.
std::string executable_name(pid_t id) {
    const std::string folder = "/proc/" + std::to_string(id);
    std::error_code error;
    std::string path = std::filesystem::read_symlink(folder + "/exe", error).string();
    if (!error) {
        // An executable replaced or removed while it runs (as a self-update does).
        const std::string removed = " (deleted)";
        // For example, "/usr/bin/tool (deleted)" becomes "/usr/bin/tool", so a running replaced
        // file still matches "tool".
        if (path.size() > removed.size() && path.compare(path.size() - removed.size(), removed.size(), removed) == 0)
            path.resize(path.size() - removed.size());
        return std::filesystem::path(path).filename().string();
    }
    // Reached for another user's process or a kernel thread. For a process that has just ended,
    // comm fails as well and the name stays empty.
    std::ifstream command(folder + "/comm");
    std::string name;
    std::getline(command, name);
    return name;
}

}  // namespace

pid_t find_process_by_name(const std::string& name, bool exact_case) {
    if (name.empty())
        return 0;
    const std::string wanted = exact_case ? name : lower_ascii(name);
    for (pid_t id : running_processes()) {
        const std::string found = executable_name(id);
        // An empty name, from a process gone mid-scan, never matches.
        if (!found.empty() && (exact_case ? found : lower_ascii(found)) == wanted)
            return id;
    }
    return 0;
}

bool terminate_process_by_name(const std::optional<std::string>& name, bool exact_case) {
    if (!name) {
        end_program(0);
        return true;
    }
    const pid_t id = find_process_by_name(*name, exact_case);
    // A process that ends before the signal, or that belongs to another user, makes kill fail,
    // which gives false.
    return id > 0 && kill(id, SIGKILL) == 0;
}
